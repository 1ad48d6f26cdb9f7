// The sheets' XML, read by the browser's DOMParser: the one room that
// parses XML, so that a reader of its own can take its place. What the
// sheet rooms use of a parsed document is here.

export function parseXml(text) {
  return new DOMParser().parseFromString(text, "application/xml");
}

// An element's children of a local name, in any namespace.
export function children(element, name) {
  return Array.prototype.filter.call(element.childNodes, (node) => node.localName === name);
}

// An element's descendants of a local name, in any namespace.
export function descendants(element, name) {
  return Array.from(element.getElementsByTagNameNS("*", name));
}
