// The XML scanner: what it tells of well-formed XML, whatever the pieces
// it is given, and what it refuses.
import assert from "node:assert/strict";
import { test } from "node:test";

import { attributesOf, attributeValue, bind, boundTo, closes, decoded, expanded, markupEnd,
  newBindings, readAttribute, readStartTag, resolveName, textEnd, unbind, xmlScanner }
  from "../../web/script/xml.js";

// What the scanner tells of a text fed in pieces of `size` characters:
// "<name>" with its namespace and attributes, "</name>", and the text
// between, runs joined.
function told(text, size = text.length) {
  const found = [];
  const scanner = xmlScanner({
    open(element) {
      const attributes = Object.entries(element.attributes).map(([key, value]) => ` ${key}=${value}`);
      found.push(`<${element.name}${element.namespace ? "@" + element.namespace : ""}` +
        `${attributes.join("")}>`);
    },
    close(element) {
      found.push(`</${element.name}>`);
    },
    text(piece) {
      if (typeof found[found.length - 1] === "object") {
        found[found.length - 1].text += piece;
      } else {
        found.push({ text: piece });
      }
    },
  });
  for (let at = 0; at < text.length; at += size) {
    scanner.write(text.slice(at, at + size));
  }
  scanner.end();
  return found.map((each) => typeof each === "object" ? JSON.stringify(each.text) : each);
}

function refused(text, size) {
  assert.throws(() => told(text, size), (error) => error.reason === "damaged", JSON.stringify(text));
}

test("elements, attributes, text and the references it expands", () => {
  const cases = [
    ['<?xml version="1.0"?>\n<a x="1" y=\'two\'>hi</a>\n', ["<a x=1 y=two>", '"hi"', "</a>"]],
    ["<a><b/><c></c></a>", ["<a>", "<b>", "</b>", "<c>", "</c>", "</a>"]],
    ["<a>&lt;&gt;&amp;&quot;&apos; &#1046;&#x416;&#x1F600;</a>",
      ["<a>", JSON.stringify("<>&\"' ЖЖ\u{1f600}"), "</a>"]],
    // An attribute's line breaks and tabs are spaces; its references are not.
    ['<a v="x\ty\nz&#10;&gt;"/>', ["<a v=x y z\n>>", "</a>"]],
    // A ">" inside quotes is no tag's end.
    ['<a v="1>2"/>', ["<a v=1>2>", "</a>"]],
    ["<a><![CDATA[<b>&amp;]]></a>", ["<a>", '"<b>&amp;"', "</a>"]],
    ["<!-- <b> --><a><!-- x --><?pi <b>?>t</a><!-- after -->", ["<a>", '"t"', "</a>"]],
    // «<!-->» begins a comment; its first "-->" is further on.
    ["<a><!-->x<c/>--><b/></a>", ["<a>", "<b>", "</b>", "</a>"]],
    // What a document type declares is never read.
    ['<!DOCTYPE a [<!ENTITY e "[boom]">]><a>x</a>', ["<a>", '"x"', "</a>"]],
  ];
  for (const [text, expected] of cases) {
    assert.deepEqual(told(text), expected, text);
  }
});

test("namespaces resolved by their declarations, prefixes in scope", () => {
  const text = '<t:a xmlns:t="urn:t" xmlns="urn:d" t:k="1" k="2"><b xmlns:t="urn:u" t:k="3"/>' +
    '<t:c xml:space="preserve"/></t:a>';
  assert.deepEqual(told(text), [
    `<a@urn:t ${expanded("urn:t", "k")}=1 k=2>`, `<b@urn:d ${expanded("urn:u", "k")}=3>`, "</b>",
    `<c@urn:t ${expanded("http://www.w3.org/XML/1998/namespace", "space")}=preserve>`, "</c>",
    "</a>"]);
});

test("the same events whatever pieces the text comes in", () => {
  const text = '<?xml version="1.0"?><!DOCTYPE x><a:r xmlns:a="urn:a" v="1 &amp; 2">' +
    "x &#1046;&lt;<![CDATA[]]>]]><!-- c --><b a:v='&quot;'/>tail &amp;</a:r>";
  const whole = told(text);
  for (let size = 1; size < 12; ++size) {
    assert.deepEqual(told(text, size), whole, `pieces of ${size}`);
  }
});

test("what is no well-formed XML is refused as damaged", () => {
  const cases = [
    "", "text", "<a>", "<a></b>", "<a><b></a></b>", "<a></a><b></b>", "<a/>text",
    "<a x=1/>", '<a x="1" x="2"/>', '<a x="<"/>', "<a>&</a>", "<a>&amp</a>", "<a>&#0;</a>",
    "<a>&#xD800;</a>", "<a>&nbsp;</a>", "<p:a/>", '<a xmlns:p="u"><p:/></a>', "<!a>", "<a><!-- </a>",
    "<a><![CDATA[x</a>", "<a", "< a/>", "<a>text", "<a></a >x",
    // Characters XML 1.0 has not, as references too.
    "<a>&#1;</a>", "<a>&#x1F;</a>", "<a>&#xFFFE;</a>", '<a v="&#8;"/>',
  ];
  for (const text of cases) {
    for (const size of [1, 3, text.length || 1]) {
      refused(text, size);
    }
  }
});

test("entities a document type declares are never expanded", () => {
  const laughs = '<!DOCTYPE a [<!ENTITY l "lol"><!ENTITY l2 "&l;&l;&l;&l;&l;&l;&l;&l;&l;&l;">' +
    '<!ENTITY l3 "&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;">]><a>&l3;</a>';
  const external = '<?xml version="1.0"?><!DOCTYPE a [<!ENTITY e SYSTEM "file:///etc/passwd">]>' +
    "<a>&e;</a>";
  const parameter = '<!DOCTYPE a [<!ENTITY % p SYSTEM "http://example.com/x.dtd"> %p;]><a/>';
  refused(laughs);
  refused(external);
  // A parameter entity is in the declaration, which is passed over unread.
  assert.deepEqual(told(parameter), ["<a>", "</a>"]);
});

test("a tag of megabytes in small pieces, and nesting 100,000 deep", () => {
  const long = "A".repeat(12 * 1024 * 1024);
  assert.deepEqual(told(`<a v="${long}">x</a>`, 65536).map((each) => each.length),
    [long.length + 6, 3, 4]);
  const deep = "<a>".repeat(100000) + "x" + "</a>".repeat(100000);
  const nested = told(deep, 4096);
  assert.equal(nested.length, 200001);
  assert.equal(nested[100000], '"x"');
  refused("<a>".repeat(100000) + "</a>".repeat(99999), 4096);
});

test("attributes and prefixes named as an object's own properties", () => {
  assert.deepEqual(told('<a __proto__="1" constructor="2" xmlns:toString="urn:t" toString:x="3"/>'),
    [`<a __proto__=1 constructor=2 ${expanded("urn:t", "x")}=3>`, "</a>"]);
});

// A document of everything a sheet's XML may hold: a declaration, a
// document type, comments, processing instructions, prefixes declared and
// undeclared, attributes in both quotes with references, CDATA, entities
// and character references of every length, text of two and four bytes
// in UTF-8, and a self-closed element.
const rich = '<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE w [<!ENTITY x "y">]>' +
  '<!-- top --><w:r xmlns:w="urn:w" xmlns="urn:d" w:a="1 &amp; 2" b=\'&quot;q&quot;\'>' +
  "Щукин &#1046;&#x416;&#x1F600; 山田<?pi x?><![CDATA[<&>]]><c w:k='v'/><d xmlns:w=\"urn:u\" " +
  'w:k="&lt;&gt;">Ёлкина&apos;s 𝔸</d><!-- mid --><e>&#10;\t</e></w:r><!-- end -->\n';

// The events of a text fed in the pieces given, with each element's
// namespace and attributes, runs of text joined.
function eventsOf(pieces) {
  const found = [];
  const scanner = xmlScanner({
    open: (element) => found.push(["open", element.name, element.namespace,
      { ...element.attributes }]),
    close: (element) => found.push(["close", element.name]),
    text: (piece) => {
      const last = found[found.length - 1];
      if (last && last[0] === "text") {
        last[1] += piece;
      } else {
        found.push(["text", piece]);
      }
    },
  });
  for (const piece of pieces) {
    scanner.write(piece);
  }
  scanner.end();
  return found;
}

test("a rich document split in three at every pair of places tells what it tells whole", () => {
  const wholeEvents = eventsOf([rich]);
  assert.ok(wholeEvents.length > 10);
  const chars = Array.from(rich);
  for (let first = 0; first <= chars.length; ++first) {
    for (let second = first; second <= chars.length; ++second) {
      const pieces = [chars.slice(0, first), chars.slice(first, second), chars.slice(second)]
        .map((each) => each.join(""));
      const found = eventsOf(pieces);
      assert.deepEqual(found, wholeEvents, `${first}, ${second}`);
    }
  }
});

const damaged = (error) => error.reason === "damaged";

test("references: the five entities and the characters XML has", () => {
  const cases = [
    ["plain", "plain"], ["&lt;&gt;&amp;&quot;&apos;", "<>&\"'"], ["&#1046;&#x416;", "ЖЖ"],
    ["&#x1F600;", "\u{1f600}"], ["&#9;&#10;&#13;", "\t\n\r"], ["a&amp;b", "a&b"],
  ];
  for (const [text, expected] of cases) {
    assert.equal(decoded(text), expected, text);
  }
  for (const text of ["&", "&amp", "&nbsp;", "&#0;", "&#1;", "&#xD800;", "&#xFFFE;", "&#x110000;",
    "& amp;"]) {
    assert.throws(() => decoded(text), damaged, text);
  }
  // An attribute's own line breaks and tabs are spaces; its references'
  // are not.
  assert.equal(attributeValue("a\tb\nc\rd"), "a b c d");
  assert.equal(attributeValue("a&#10;b&#9;"), "a\nb\t");
});

test("an attribute: its key, its value in either quote, and where it ends", () => {
  const cases = [
    ['k="v" rest', false, { key: "k", value: "v", end: 5 }],
    ["k = 'v w'>", false, { key: "k", value: "v w", end: 9 }],
    ['p:k="1>2"', false, { key: "p:k", value: "1>2", end: 9 }],
    ['k="', false, null], ["k", false, null], ["k =", false, null],
  ];
  for (const [text, final, expected] of cases) {
    assert.deepEqual(readAttribute(text, 0, final), expected, text);
  }
  for (const text of ["k=v", 'k="<"', "=v", 'k"v"', 'k="']) {
    assert.throws(() => readAttribute(text, 0, true), damaged, text);
  }
});

test("a start tag: its name, its attributes, whether it closes itself", () => {
  const cases = [
    ["<a>", { qualified: "a", attributes: [], selfClosing: false, end: 3 }],
    ["<p:a/>x", { qualified: "p:a", attributes: [], selfClosing: true, end: 6 }],
    ['<a x="1" y=\'2\'\n/>', { qualified: "a", attributes: ["x", "1", "y", "2"], selfClosing: true,
      end: 17 }],
    ['<a v="a&amp;b\tc">', { qualified: "a", attributes: ["v", "a&b c"], selfClosing: false,
      end: 17 }],
  ];
  for (const [text, expected] of cases) {
    assert.deepEqual(readStartTag(text, 0, false), expected, text);
  }
  // Cut by the piece's end: more is to come.
  for (const text of ["<a", "<a ", '<a x="1"', "<a/", "<"]) {
    assert.equal(readStartTag(text, 0, false), null, text);
    assert.throws(() => readStartTag(text, 0, true), damaged, text);
  }
  for (const text of ['<a x="1"y="2">', "<a x>", "<a/ >", "< a>"]) {
    assert.throws(() => readStartTag(text, 0, false), damaged, text);
  }
});

test("namespaces: bound by declarations, innermost first, unbound as elements close", () => {
  const bindings = newBindings();
  assert.equal(boundTo(bindings, "xml"), "http://www.w3.org/XML/1998/namespace");
  assert.equal(boundTo(bindings, ""), "");
  const outer = bind(bindings, ["xmlns", "urn:d", "xmlns:p", "urn:p", "k", "v"]);
  assert.deepEqual(outer, ["", "p"]);
  const inner = bind(bindings, ["xmlns:p", "urn:q"]);
  assert.deepEqual(resolveName(bindings, "p:a", false), { namespace: "urn:q", name: "a" });
  assert.deepEqual(resolveName(bindings, "a", false), { namespace: "urn:d", name: "a" });
  // An unprefixed attribute is in no namespace.
  assert.deepEqual(resolveName(bindings, "a", true), { namespace: "", name: "a" });
  unbind(bindings, inner);
  assert.deepEqual(resolveName(bindings, "p:a", false), { namespace: "urn:p", name: "a" });
  unbind(bindings, outer);
  assert.equal(boundTo(bindings, "p"), undefined);
  for (const name of ["p:a", "x:", "q:b"]) {
    assert.throws(() => resolveName(bindings, name, false), damaged, name);
  }
});

test("an element's attributes by their keys, declarations left out, none twice", () => {
  const bindings = newBindings();
  bind(bindings, ["xmlns:p", "urn:p", "xmlns:q", "urn:p"]);
  assert.deepEqual({ ...attributesOf(bindings, ["xmlns:p", "urn:p", "k", "1", "p:k", "2"]) },
    { k: "1", [expanded("urn:p", "k")]: "2" });
  // One attribute under two prefixes of one namespace is named twice.
  for (const attributes of [["k", "1", "k", "2"], ["p:k", "1", "q:k", "2"]]) {
    assert.throws(() => attributesOf(bindings, attributes), damaged, attributes.join(" "));
  }
});

test("end tags, text runs and other markup, each where it ends", () => {
  const element = { qualified: "p:a" };
  const cases = [["</p:a>", true], ["</p:a  >", true], ["</a>", false], ["</p:ab>", false],
    ["</p:a x>", false]];
  for (const [text, expected] of cases) {
    assert.equal(closes(text, 0, text.indexOf(">") + 1, element), expected, text);
  }
  assert.equal(closes("</a>", 0, 4, undefined), false);
  const runs = [["ab<c", false, 2], ["ab", false, 2], ["a &amp", false, 2], ["a &amp", true, 6],
    ["a &amp; b", false, 9], ["&lt;x<", false, 5]];
  for (const [text, final, end] of runs) {
    assert.equal(textEnd(text, 0, final), end, text);
  }
  const markups = [["<!-- x -->y", false, 10], ["<!-->-->", true, 8], ["<![CDATA[<a>]]>", false, 15],
    ["<?pi x?>", false, 8], ["</a>", false, 4], ["<!DOCTYPE a [<!ENTITY e '>'>]>x", false, 30],
    ["<!-- x", false, -1], ["<!-", false, -1], ["<", false, -1]];
  for (const [text, final, end] of markups) {
    assert.equal(markupEnd(text, 0, final), end, text);
  }
  for (const text of ["<!x>", "<!-", "<"]) {
    assert.throws(() => markupEnd(text, 0, true), damaged, text);
  }
});
