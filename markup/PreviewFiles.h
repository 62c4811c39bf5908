#pragma once

// The preview template relative to the program folder, as a plain constant
// for the command-line converter (kPreviewTemplateFile is the same path).
inline constexpr char kPreviewTemplatePath[] = "preview/Korvane.html";
