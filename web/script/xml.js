// The sheets' XML, read by a scanner of our own: it takes the text in
// pieces as it is inflated and tells the sheet rooms each element as it
// opens and closes, with its attributes, and each run of text between.
// It reads what a spreadsheet program writes and no more: the five
// predefined entities and character references are the only references it
// expands; a document type is passed over unread, so that no entity it
// declares (a billion laughs, a file on disk) is ever expanded; a
// reference to one is malformed, as is anything else that is no
// well-formed XML. It keeps no tree: the open elements only, so that a file
// nested 100,000 deep costs a list of 100,000, and no recursion.

import { refusal } from "./limits.js";

const xmlNamespace = "http://www.w3.org/XML/1998/namespace";

function malformed() {
  return refusal("damaged");
}

// An attribute's key in an element's `attributes`: its local name when it
// has no namespace, else "{namespace}name".
export function expanded(namespace, name) {
  return "{" + namespace + "}" + name;
}

const predefined = { amp: "&", lt: "<", gt: ">", quot: '"', apos: "'" };

function character(code) {
  const allowed = code === 0x9 || code === 0xa || code === 0xd || (code >= 0x20 && code <= 0xd7ff) ||
    (code >= 0xe000 && code <= 0xfffd) || (code >= 0x10000 && code <= 0x10ffff);
  if (!allowed) {
    throw malformed();
  }
  return String.fromCodePoint(code);
}

// Text with its references expanded: the five predefined entities and
// character references of characters XML has; any other is malformed.
export function decoded(text) {
  if (text.indexOf("&") < 0) {
    return text;
  }
  return text.replace(/&(?:#x([0-9a-fA-F]{1,6})|#([0-9]{1,7})|([A-Za-z][\w.-]*));|&/g,
    (match, hex, decimal, name) => {
      if (hex !== undefined) {
        return character(parseInt(hex, 16));
      }
      if (decimal !== undefined) {
        return character(parseInt(decimal, 10));
      }
      if (name !== undefined && predefined[name] !== undefined) {
        return predefined[name];
      }
      throw malformed(); // a bare & or an entity no document type of ours declares
    });
}

function fail() {
  throw malformed();
}

function isSpace(code) {
  return code === 0x20 || code === 0x9 || code === 0xa || code === 0xd;
}

// Where the name that begins at `at` ends: at a space or a character of
// markup.
function nameEnd(text, at) {
  let end = at;
  for (; end < text.length; ++end) {
    const c = text.charCodeAt(end);
    if (isSpace(c) || c === 0x2f || c === 0x3e || c === 0x3d || c === 0x22 || c === 0x27 ||
      c === 0x3c || c === 0x26) {
      break;
    }
  }
  return end;
}

function spaceEnd(text, at) {
  let end = at;
  while (end < text.length && isSpace(text.charCodeAt(end))) {
    ++end;
  }
  return end;
}

// Where the markup other than a start tag that begins with "<" at `at`
// ends (just past its ">"), or -1 when the text ends before it does.
// `final`: no more text comes.
export function markupEnd(text, at, final) {
  const next = text.charAt(at + 1);
  const past = (terminator, from) => {
    const found = text.indexOf(terminator, from);
    return found < 0 ? -1 : found + terminator.length;
  };
  if (next === "!") {
    if (text.length - at < 9 && !final) {
      return -1;
    }
    if (text.startsWith("<!--", at)) {
      return past("-->", at + 4);
    }
    if (text.startsWith("<![CDATA[", at)) {
      return past("]]>", at + 9);
    }
    if (text.startsWith("<!DOCTYPE", at)) {
      return doctypeEnd(text, at + 9);
    }
    throw malformed();
  }
  if (next === "?") {
    return past("?>", at + 2);
  }
  if (next === "/") {
    return past(">", at + 2);
  }
  // A "<" at the piece's very end.
  if (next === "" && !final) {
    return -1;
  }
  throw malformed();
}

// The end of a document type declaration: its ">" outside quotes and its
// internal subset's brackets. What it declares is never read.
function doctypeEnd(text, from) {
  let quote = 0;
  let depth = 0;
  for (let each = from; each < text.length; ++each) {
    const c = text.charAt(each);
    if (quote !== 0) {
      quote = c === quote ? 0 : quote;
    } else if (c === '"' || c === "'") {
      quote = c;
    } else if (c === "[") {
      ++depth;
    } else if (c === "]") {
      --depth;
    } else if (c === ">" && depth <= 0) {
      return each + 1;
    }
  }
  return -1;
}

// An attribute's value as its element has it: its line breaks and tabs
// as spaces, as XML normalises them, then its references expanded (a
// reference's line break stays one).
export function attributeValue(value) {
  return /[\t\n\r&]/.test(value) ? decoded(value.replace(/[\t\n\r]/g, " ")) : value;
}

// The attribute `key="value"` that begins at `at`, after the space before
// it: {key, value (as written), end: just past its closing quote}; null
// when the text ends before it does (and more may come: not `final`).
export function readAttribute(source, at, final) {
  const incomplete = () => (final ? fail() : null);
  const keyEnd = nameEnd(source, at);
  if (keyEnd === at) {
    return fail();
  }
  let position = spaceEnd(source, keyEnd);
  if (position >= source.length) {
    return incomplete();
  }
  if (source.charCodeAt(position) !== 0x3d) {
    return fail();
  }
  position = spaceEnd(source, position + 1);
  if (position >= source.length) {
    return incomplete();
  }
  const quote = source.charAt(position);
  if (quote !== '"' && quote !== "'") {
    return fail();
  }
  const close = source.indexOf(quote, position + 1);
  if (close < 0) {
    return incomplete();
  }
  const value = source.slice(position + 1, close);
  if (value.indexOf("<") >= 0) {
    return fail();
  }
  return { key: source.slice(at, keyEnd), value, end: close + 1 };
}

// The start tag that begins with "<" at `at`, as written: {qualified: its
// name, attributes: [key, value, ...] (values as their element has them),
// selfClosing, end: just past its ">"}; null when the text ends before it
// does. Its names are not resolved.
export function readStartTag(source, at, final) {
  const incomplete = () => (final ? fail() : null);
  let position = nameEnd(source, at + 1);
  if (position === at + 1) {
    return position < source.length ? fail() : incomplete();
  }
  const tag = { qualified: source.slice(at + 1, position), attributes: [], selfClosing: false,
    end: 0 };
  for (;;) {
    const spaced = position;
    position = spaceEnd(source, position);
    if (position >= source.length) {
      return incomplete();
    }
    const c = source.charCodeAt(position);
    if (c === 0x3e) {
      tag.end = position + 1;
      return tag;
    }
    if (c === 0x2f) {
      if (position + 1 >= source.length) {
        return incomplete();
      }
      if (source.charCodeAt(position + 1) !== 0x3e) {
        return fail();
      }
      tag.selfClosing = true;
      tag.end = position + 2;
      return tag;
    }
    if (position === spaced) {
      return fail(); // an attribute run into the name or into the one before
    }
    const attribute = readAttribute(source, position, final);
    if (!attribute) {
      return null;
    }
    tag.attributes.push(attribute.key, attributeValue(attribute.value));
    position = attribute.end;
  }
}

// Whether an attribute's key declares a namespace: xmlns, xmlns:prefix.
function declaresNamespace(key) {
  return key === "xmlns" || key.startsWith("xmlns:");
}

// The namespaces in scope: each prefix's bindings, innermost last, so
// that a lookup costs the same at any depth. "" is the default namespace.
export function newBindings() {
  return new Map([["", [""]], ["xml", [xmlNamespace]]]);
}

// The namespace a prefix is bound to, undefined for none.
export function boundTo(bindings, prefix) {
  const stack = bindings.get(prefix);
  return stack && stack.length > 0 ? stack[stack.length - 1] : undefined;
}

// Binds the prefixes a start tag's attributes declare; gives them, to be
// unbound when its element closes.
export function bind(bindings, attributes) {
  const declared = [];
  for (let each = 0; each < attributes.length; each += 2) {
    const key = attributes[each];
    if (declaresNamespace(key)) {
      const prefix = key === "xmlns" ? "" : key.slice(6);
      if (!bindings.has(prefix)) {
        bindings.set(prefix, []);
      }
      bindings.get(prefix).push(attributes[each + 1]);
      declared.push(prefix);
    }
  }
  return declared;
}

// Unbinds the prefixes an element declared.
export function unbind(bindings, declared) {
  for (const prefix of declared) {
    bindings.get(prefix).pop();
  }
}

// A qualified name as {namespace, name}: an element's unprefixed name is in
// the default namespace, an attribute's in none. An unbound prefix, or an
// empty local name, is malformed.
export function resolveName(bindings, qualified, attribute) {
  const colon = qualified.indexOf(":");
  if (colon < 0) {
    return { namespace: attribute ? "" : boundTo(bindings, ""), name: qualified };
  }
  const namespace = boundTo(bindings, qualified.slice(0, colon));
  if (namespace === undefined || colon === qualified.length - 1) {
    throw malformed();
  }
  return { namespace, name: qualified.slice(colon + 1) };
}

// A start tag's attributes by their keys (see `expanded`), its namespace
// declarations left out; one named twice is malformed, however written.
export function attributesOf(bindings, attributes) {
  const found = Object.create(null); // no name of Object.prototype is taken for one
  for (let each = 0; each < attributes.length; each += 2) {
    const key = attributes[each];
    if (declaresNamespace(key)) {
      continue;
    }
    let keyOf = key;
    if (key.indexOf(":") >= 0) {
      const own = resolveName(bindings, key, true);
      keyOf = expanded(own.namespace, own.name);
    }
    if (found[keyOf] !== undefined) {
      throw malformed();
    }
    found[keyOf] = attributes[each + 1];
  }
  return found;
}

// Whether an end tag that spans `at` to `end` closes `element`: its name
// the element's as written, and nothing but space after it.
export function closes(source, at, end, element) {
  const close = nameEnd(source, at + 2);
  return Boolean(element) && source.slice(at + 2, close) === element.qualified &&
    spaceEnd(source, close) === end - 1;
}

// Where the text that begins at `at` may be told up to, before the next
// "<" or the end of `source`: a reference cut by the piece's end waits for
// the rest of it, unless no more text comes (`final`).
export function textEnd(source, at, final) {
  const lt = source.indexOf("<", at);
  if (lt >= 0) {
    return lt;
  }
  const amp = source.lastIndexOf("&");
  return !final && amp >= at && source.indexOf(";", amp) < 0 ? amp : source.length;
}

// A scanner that tells `handler` what it reads: open(element) and
// close(element) for each element, where element is {name: its local name,
// namespace, attributes: by their keys (see `expanded`)}, and text(text)
// for each run of text inside the root (a run may come in several
// pieces). Feed it with write(text) and finish with end(); either throws
// the "damaged" refusal at the first thing that is no well-formed XML.
export function xmlScanner(handler) {
  const open = [];
  const bindings = newBindings();
  let rooted = false;
  let rest = "";
  // A markup longer than what is kept waits for as much text again before
  // it is looked for once more, so that a tag of megabytes costs its
  // length a few times, not once a piece.
  let waiting = [];
  let waited = 0;

  function text(run) {
    if (run === "") {
      return;
    }
    if (open.length === 0) {
      if (run.trim() !== "") {
        throw malformed(); // text outside the root
      }
      return;
    }
    handler.text(decoded(run));
  }

  function openElement(tag) {
    if (rooted && open.length === 0) {
      throw malformed(); // a second root
    }
    const declared = bind(bindings, tag.attributes);
    const attributes = attributesOf(bindings, tag.attributes);
    const { name, namespace } = resolveName(bindings, tag.qualified, false);
    const element = { name, namespace, attributes, qualified: tag.qualified, declared };
    rooted = true;
    open.push(element);
    handler.open(element);
    if (tag.selfClosing) {
      closeElement();
    }
  }

  function closeElement() {
    const element = open.pop();
    unbind(bindings, element.declared);
    handler.close(element);
  }

  // Tells the markup that begins with "<" at `lt`; gives where it ends, or
  // -1 when the text ends before it does.
  function markup(source, lt, final) {
    const next = source.charAt(lt + 1);
    if (next !== "/" && next !== "!" && next !== "?" && next !== "") {
      const tag = readStartTag(source, lt, final);
      if (tag) {
        openElement(tag);
      }
      return tag ? tag.end : -1;
    }
    const end = markupEnd(source, lt, final);
    if (end < 0) {
      return end;
    }
    if (next === "/") {
      if (!closes(source, lt, end, open[open.length - 1])) {
        throw malformed();
      }
      closeElement();
    } else if (next === "!" && source.startsWith("<![CDATA[", lt)) {
      if (open.length === 0) {
        throw malformed();
      }
      handler.text(source.slice(lt + 9, end - 3));
    }
    return end;
  }

  // Reads what it can of `source`; returns what is left for the next piece.
  function scan(source, final) {
    let at = 0;
    for (;;) {
      const end = textEnd(source, at, final);
      text(source.slice(at, end));
      if (end >= source.length || source.charAt(end) !== "<") {
        return source.slice(end);
      }
      at = markup(source, end, final);
      if (at < 0) {
        if (final) {
          throw malformed();
        }
        return source.slice(end);
      }
    }
  }

  return {
    write(piece) {
      if (rest.length > 65536) {
        waiting.push(piece);
        waited += piece.length;
        if (waited < rest.length) {
          return;
        }
        piece = waiting.join("");
        waiting = [];
        waited = 0;
      }
      rest = scan(rest + piece, false);
    },
    end() {
      rest = scan(rest + waiting.join(""), true);
      waiting = [];
      if (!rooted || open.length > 0 || rest.length > 0) {
        throw malformed();
      }
    },
  };
}
