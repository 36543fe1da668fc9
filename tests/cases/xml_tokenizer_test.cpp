// The book reader's own XML tokenizer against expat: on every document below, cut into chunks of
// every size that splits a token somewhere, the two accept or refuse alike, and where they accept
// they give the same events at the same offsets.

#include <gtest/gtest.h>

#include <string>

#include "tests/cases/xml_events.h"

namespace {

// One case for both suites: its label, the bytes fed to both readers, and whether expat must
// accept them. The Refused suite builds each case from two fields, so it falls to the default
// false.
struct Document {
    const char* what;
    std::string xml;
    bool wellFormed = false;
};

// Gives gtest the label to print for a failing case in place of the raw document bytes.
void PrintTo(const Document& d, std::ostream* os) {
    *os << d.what;
}

class XmlTokenizerAgainstExpat : public ::testing::TestWithParam<Document> {};

// Expat reads the whole document once as the reference. The scan then rereads it at each chunk
// size, so a token is cut at many different points.
TEST_P(XmlTokenizerAgainstExpat, AgreesInEveryChunking) {
    const Document& d = GetParam();
    // The expectation is checked against expat first, so a mislabelled document fails here. It
    // does not show up as a disagreement in every chunking.
    const xml_events::Reading expected = xml_events::ByExpat(d.xml);
    ASSERT_EQ(expected.accepted, d.wellFormed) << "expat itself";
    // Sizes 1, 2, 3 and 5 split tokens at nearly every position. With size()+1, ByScan clamps the
    // chunk to the document's length and sends everything in one Feed call flagged last. An empty
    // document becomes a single Feed of 0 bytes.
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5},
                                    std::size_t{64}, d.xml.size() + 1}) {
        const xml_events::Reading got = xml_events::ByScan(d.xml, chunk);
        EXPECT_EQ(got.accepted, expected.accepted) << "chunks of " << chunk;
        // The DTD flag is compared even on refusal, since expat stops at a doctype and the scan
        // must report the same thing.
        EXPECT_EQ(got.dtd, expected.dtd) << "chunks of " << chunk;
        // The event logs are compared only on acceptance. On a refusal, how many events came out
        // before the stop is not part of the agreement.
        if (expected.accepted) {
            EXPECT_EQ(got.log, expected.log) << "chunks of " << chunk;
        }
    }
}

// Builds a case expat must accept. The text is taken by value and moved in, so concatenated
// strings such as the BOM prefix cost no extra copy.
Document Good(const char* what, std::string xml) {
    return {what, std::move(xml), true};
}

// A sheet part with a declaration, a default namespace and an empty dimension tag. It also has a
// single-quoted attribute, a formula cell beside its cached value, and a row element with no
// cells.
const std::string kSheet =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><dimension "
    "ref=\"A1:C2\"/>"
    "<sheetData><row r=\"1\" spans=\"1:3\"><c r=\"A1\" t=\"inlineStr\"><is><t>Цена иска</t></is></c>"
    "<c r=\"B1\" s='2' t=\"s\"><v>0</v></c></row><row r=\"2\"><c r=\"A2\"><v>1500000.5</v></c>"
    "<c r=\"C2\"><f>A2*2</f><v>3000001</v></c></row><row r=\"3\"/></sheetData></worksheet>";

// Each document here must be accepted by both readers with identical events and offsets. The cases
// stress tokens whose end markers could be misread when a chunk boundary falls inside them.
INSTANTIATE_TEST_SUITE_P(
    Accepted, XmlTokenizerAgainstExpat,
    ::testing::Values(
        Good("a sheet as spreadsheets write it", kSheet),
        Good("a byte-order mark before the declaration", "\xEF\xBB\xBF" + kSheet),
        Good("no declaration, a prefix on every name",
             "<x:worksheet xmlns:x=\"u\"><x:sheetData><x:row r=\"1\"><x:c r=\"A1\"><x:v>1</x:v></x:c></x:row>"
             "</x:sheetData ></x:worksheet  >"),
        Good("references in text and in attributes",
             "<a t=\"&lt;&amp;&gt;&apos;&quot;&#65;&#x42;&#x10348;\">&lt;x&gt; &amp; &#1046;&#x416; "
             "&#x1F600; &#9;</a>"),
        Good("line ends in text, CDATA and attributes", "<a b=\"1\r\n2\r3\n4\t5 &#13;&#10;\">x\r\ny\rz\n"
                                                        "<![CDATA[p\r\nq\rr <&> ]] ]>]]>\r</a>\r\n"),
        Good("comments and processing instructions everywhere",
             "<?xml version=\"1.0\"?><!-- before --><?pi data?>\n<a><!----><?x?>t<!-- - -->u</a>"
             "<!-- after -->\n<?pi?>  "),
        Good("whitespace inside tags", "<a\n\tb = '1'\r\n c\t=\"2\"  ><d\n/></a\n>"),
        Good("Cyrillic, four-byte UTF-8 and a DEL", "<лист имя=\"Дела\">цена — 𝟙 \x7F</лист>"),
        Good("brackets that do not close CDATA", "<a>]] ]> ]]</a>"),
        // A token cut by chunks is looked through for its end from where the last look stopped:
        // what looks like an end inside it must not end it.
        Good("> and the other quote inside quoted values",
             "<a b=\"x > 'y' >\" c='\"> >\"' d=\">\"><e f='>'/></a>"),
        Good("- and > inside a comment, ? and > inside an instruction, ] and > inside CDATA",
             "<a><!-- - -> > -x- --><?pi a > ? > b?><![CDATA[ ] > ]] > ]>]]></a>"),
        Good("a long value and a long text in Russian",
             "<лист имя=\"" + std::string(300, 'x') + "Дела\">" + std::string(200, 'y') + "&#x416;</лист>")));

// Each case must be refused by both readers in every chunking. Several cases leave a quote,
// comment, instruction, CDATA section or reference unclosed with look-alike terminators after it.
// That checks that resuming a search inside a cut token does not accept a false end.
INSTANTIATE_TEST_SUITE_P(
    Refused, XmlTokenizerAgainstExpat,
    ::testing::Values(
        Document{"an empty document", ""}, Document{"only whitespace", " \n"},
        Document{"mismatched tags", "<a><b></a></b>"}, Document{"an element left open", "<a><b></b>"},
        Document{"two roots", "<a/><b/>"}, Document{"text after the root", "<a/>x"},
        Document{"text before the root", "x<a/>"}, Document{"an end tag first", "</a>"},
        Document{"an undefined entity", "<a>&nbsp;</a>"}, Document{"a reference without ;", "<a>&amp</a>"},
        Document{"a reference to NUL", "<a>&#0;</a>"},
        Document{"a reference to a surrogate", "<a>&#xD800;</a>"},
        Document{"a reference past Unicode", "<a>&#x110000;</a>"}, Document{"]]> in text", "<a>x]]>y</a>"},
        Document{"< in an attribute", "<a b=\"<\"/>"}, Document{"an attribute twice", "<a b=\"1\" b=\"2\"/>"},
        Document{"attributes without space between", "<a b=\"1\"c=\"2\"/>"},
        Document{"an unquoted attribute", "<a b=1/>"}, Document{"an attribute without value", "<a b/>"},
        Document{"-- inside a comment", "<a><!-- x -- y --></a>"},
        Document{"a declaration not at the start", " <?xml version=\"1.0\"?><a/>"},
        Document{"a declaration in capitals", "<?XML version=\"1.0\"?><a/>"},
        Document{"a DTD", "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>"},
        Document{"an overlong UTF-8 form", "<a>\xC0\x80</a>"},
        Document{"a lone continuation byte", "<a>\x80</a>"},
        Document{"a surrogate in UTF-8", "<a>\xED\xA0\x80</a>"}, Document{"UTF-8 cut at the end", "<a/>\xD0"},
        Document{"a control character", "<a>\x01</a>"}, Document{"U+FFFF", "<a>\xEF\xBF\xBF</a>"},
        Document{"CDATA outside the root", "<![CDATA[x]]><a/>"}, Document{"a tag cut short", "<a><b c=\"1\""},
        Document{"a name starting with a digit", "<1a/>"}, Document{"a space after <", "< a/>"},
        Document{"unknown markup", "<a><!ELEMENT x></a>"},
        Document{"a value never closed, > after it", "<a b=\"x>y/>z</a>"},
        Document{"an unquoted value before the tag's end", "<a b=x c=\"1\">y</a>"},
        Document{"< in a value after a quoted >", "<a b=\"> <\"/>"},
        Document{"a comment never closed", "<a><!-- x -> > </a>"},
        Document{"an instruction never closed", "<a><?pi x ? > </a>"},
        Document{"CDATA never closed", "<a><![CDATA[x ]> ] ]></a>"},
        Document{"a long reference never ended", "<a>&" + std::string(300, 'q') + "</a>"},
        Document{"a reference ended by a blank, its ; later", "<a>&amp x;</a>"},
        Document{"a reference in a value ended by its quote", "<a b=\"&amp\" c=\"x;\"/>"}));

} // namespace
