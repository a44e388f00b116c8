#pragma once
// A page of `tasto stats --html` read back as XML, and asked with XPath: h: is XHTML,
// s: is SVG.

#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <string>
#include <vector>

namespace tasto::test {

struct XmlDocument {
    explicit XmlDocument(const std::string& text)
        : document(xmlReadMemory(text.data(), static_cast<int>(text.size()), "page.html", "UTF-8",
                                 XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING)) {}
    ~XmlDocument() { xmlFreeDoc(document); }
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // How many nodes the XPath expression finds.
    int count(const std::string& expression) const {
        return static_cast<int>(texts(expression, true).size());
    }

    // The text of every node the XPath expression finds, in the document's order.
    std::vector<std::string> texts(const std::string& expression) const {
        return texts(expression, false);
    }

    xmlDocPtr document;

private:
    // libxml's strings are of unsigned bytes.
    static const xmlChar* xml(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

    std::vector<std::string> texts(const std::string& expression, bool countOnly) const {
        std::vector<std::string> found;
        if (!document) return found;
        xmlXPathContextPtr context = xmlXPathNewContext(document);
        xmlXPathRegisterNs(context, xml("h"), xml("http://www.w3.org/1999/xhtml"));
        xmlXPathRegisterNs(context, xml("s"), xml("http://www.w3.org/2000/svg"));
        xmlXPathObjectPtr result = xmlXPathEvalExpression(xml(expression.c_str()), context);
        if (result && result->nodesetval) {
            for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
                if (countOnly) {
                    found.emplace_back();
                    continue;
                }
                xmlChar* content = xmlNodeGetContent(result->nodesetval->nodeTab[i]);
                found.emplace_back(content ? reinterpret_cast<const char*>(content) : "");
                xmlFree(content);
            }
        }
        xmlXPathFreeObject(result);
        xmlXPathFreeContext(context);
        return found;
    }
};

}  // namespace tasto::test
