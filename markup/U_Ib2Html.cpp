/*
 * Passes both arguments on unchanged to the rule-by-rule converter.
 */
#include "markup/U_Ib2Html.h"

#include "markup/Ib2HtmlStages.h"

std::string Ib2Html(std::string_view message, std::string_view imageServerBase) {
    return ib2html::Ib2HtmlRuleByRule(message, imageServerBase);
}
