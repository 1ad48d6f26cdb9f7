// The XML scanner: what it tells of well-formed XML, whatever the pieces
// it is given, and what it refuses.
import assert from "node:assert/strict";
import { test } from "node:test";

import { expanded, xmlScanner } from "../../web/script/xml.js";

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
