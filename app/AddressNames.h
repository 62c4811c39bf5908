#pragma once

// Where the settings file keeps the image server's address, and its built-in
// value; plain constants, so that the command-line converter finds the
// address as the editor does without loading Qt (TAddresses reads them too).
inline constexpr char kAddressesSection[] = "Addresses";
inline constexpr char kImageServerBaseKey[] = "ImageServerBase";
inline constexpr char kDefaultImageServerBase[] = "http://img.korvane.example";
