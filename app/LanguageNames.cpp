/*
 * Turns a Windows language identifier into a menu caption in two steps: a fixed table gives the
 * locale name, and QLocale gives the language's and the country's own names for it. An identifier
 * that is not in the table, or whose language Qt cannot name, comes out as its decimal number, so
 * the caption is not empty. A new language needs only a new table row, with a locale name that
 * QLocale understands.
 */
#include "app/LanguageNames.h"

#include <QLocale>

namespace {

// One table row. The low ten bits of an identifier give the language and the bits above them the
// variant: 1031 is 1 * 1024 + 7, German for Germany, and 3079 is 3 * 1024 + 7, German for Austria.
struct TLangIdLocale {
    int langId;
    const char* locale;
};

// Windows language identifiers of the languages a translator is likely to
// ship, with the locale each stands for.
constexpr TLangIdLocale kLocales[] = {
    {1025, "ar_SA"},  {1026, "bg_BG"},      {1027, "ca_ES"},      {1028, "zh_TW"},
    {1029, "cs_CZ"},  {1030, "da_DK"},      {1031, "de_DE"},      {1032, "el_GR"},
    {1033, "en_US"},  {1034, "es_ES"},      {1035, "fi_FI"},      {1036, "fr_FR"},
    {1037, "he_IL"},  {1038, "hu_HU"},      {1039, "is_IS"},      {1040, "it_IT"},
    {1041, "ja_JP"},  {1042, "ko_KR"},      {1043, "nl_NL"},      {1044, "nb_NO"},
    {1045, "pl_PL"},  {1046, "pt_BR"},      {1047, "rm_CH"},      {1048, "ro_RO"},
    {1049, "ru_RU"},  {1050, "hr_HR"},      {1051, "sk_SK"},      {1052, "sq_AL"},
    {1053, "sv_SE"},  {1054, "th_TH"},      {1055, "tr_TR"},      {1056, "ur_PK"},
    {1057, "id_ID"},  {1058, "uk_UA"},      {1059, "be_BY"},      {1060, "sl_SI"},
    {1061, "et_EE"},  {1062, "lv_LV"},      {1063, "lt_LT"},      {1064, "tg_TJ"},
    {1065, "fa_IR"},  {1066, "vi_VN"},      {1067, "hy_AM"},      {1068, "az_Latn_AZ"},
    {1069, "eu_ES"},  {1071, "mk_MK"},      {1074, "tn_ZA"},      {1076, "xh_ZA"},
    {1077, "zu_ZA"},  {1078, "af_ZA"},      {1079, "ka_GE"},      {1080, "fo_FO"},
    {1081, "hi_IN"},  {1082, "mt_MT"},      {1086, "ms_MY"},      {1087, "kk_KZ"},
    {1088, "ky_KG"},  {1089, "sw_KE"},      {1091, "uz_Latn_UZ"}, {1092, "tt_RU"},
    {1093, "bn_IN"},  {1094, "pa_IN"},      {1095, "gu_IN"},      {1097, "ta_IN"},
    {1098, "te_IN"},  {1099, "kn_IN"},      {1100, "ml_IN"},      {1102, "mr_IN"},
    {1104, "mn_MN"},  {1106, "cy_GB"},      {1110, "gl_ES"},      {1124, "fil_PH"},
    {2052, "zh_CN"},  {2055, "de_CH"},      {2057, "en_GB"},      {2058, "es_MX"},
    {2060, "fr_BE"},  {2064, "it_CH"},      {2067, "nl_BE"},      {2068, "nn_NO"},
    {2070, "pt_PT"},  {2074, "sr_Latn_RS"}, {2077, "sv_FI"},      {2092, "az_Cyrl_AZ"},
    {2108, "ga_IE"},  {2115, "uz_Cyrl_UZ"}, {3076, "zh_HK"},      {3079, "de_AT"},
    {3081, "en_AU"},  {3082, "es_ES"},      {3084, "fr_CA"},      {3098, "sr_Cyrl_RS"},
    {4100, "zh_SG"},  {4103, "de_LU"},      {4105, "en_CA"},      {4108, "fr_CH"},
    {5129, "en_NZ"},  {5132, "fr_LU"},      {5146, "bs_Latn_BA"}, {6153, "en_IE"},
    {7177, "en_ZA"},  {8201, "en_JM"},      {11273, "en_TT"},     {16393, "en_IN"},
    {11274, "es_AR"}, {9226, "es_CO"},      {13322, "es_CL"},     {10250, "es_PE"},
};

// The language's own name without a country in it, which follows in
// brackets: "Deutsch" for de_AT rather than "Österreichisches Deutsch".
QString PlainLanguageName(const QLocale& locale) {
    switch (locale.language()) {
        // Their default variants are named after a country too.
        case QLocale::English:
            return QStringLiteral("English");
        case QLocale::Spanish:
            return QStringLiteral("español");
        default:
            // The script is kept, so that az_Latn_AZ and az_Cyrl_AZ are each named in their own
            // writing. Leaving the territory open makes Qt take the language's default one.
            return QLocale(locale.language(), locale.script(), QLocale::AnyTerritory)
                .nativeLanguageName();
    }
}

}  // namespace

QString LocaleNameOfLangId(int langId) {
    // A plain search from the front, as the rows are not sorted throughout: 11274 follows 16393.
    // Two identifiers may share a locale, as 1034 and 3082 do with es_ES, and then get the same
    // caption.
    for (const TLangIdLocale& entry : kLocales) {
        if (entry.langId == langId) {
            return QString::fromLatin1(entry.locale);
        }
    }
    return QString();
}

QString LanguageDisplayName(int langId) {
    const QString name = LocaleNameOfLangId(langId);
    if (name.isEmpty()) {
        return QString::number(langId);
    }
    const QLocale locale(name);
    QString language = PlainLanguageName(locale);
    // Also guards the access to the first character below, which an empty string does not have.
    if (language.isEmpty()) {
        return QString::number(langId);
    }
    // Names of languages begin in lower case in some languages ("русский");
    // a menu item begins with a capital in all of them.
    language[0] = language[0].toUpper();
    const QString country = locale.nativeTerritoryName();
    // For 3079 the locale is de_AT, the language "Deutsch" and the country "Österreich", which
    // gives "Deutsch (Österreich)". Without a country name the brackets are left out.
    return country.isEmpty() ? language : language + QStringLiteral(" (") + country + u')';
}
