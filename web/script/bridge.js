// The one room that talks to the module, the program's own code compiled
// to WebAssembly on its own, with no JavaScript of Emscripten's. It is
// started by WebAssembly's own API and reached only through the exports
// its link names: assign_report, assign_surname and assign_row, malloc and
// free, its memory, and _initialize, which a reactor module (one with no
// main) runs once before any other. It imports nothing. The rest of the
// script sees four calls, each text in and text or strings out.

let exports = null;
let aborted = () => {};
const encoder = new TextEncoder();
const decoder = new TextDecoder();

// Starts the module from its WebAssembly bytes. Resolves once it is ready;
// rejects when it cannot run, or calls `onAbort` later if it traps. A
// module this small is compiled at once where the browser allows it on the
// main thread (a millisecond, and the first report waits on no task of the
// compiler's); older browsers allow it there only for a module under 4 KB,
// and compile it in the background.
export function start(bytes, onAbort) {
  aborted = onAbort;
  try {
    begin(new WebAssembly.Instance(new WebAssembly.Module(bytes), {}));
    return Promise.resolve();
  } catch {
    return WebAssembly.instantiate(bytes, {}).then(({ instance }) => begin(instance));
  }
}

function begin(instance) {
  instance.exports._initialize();
  exports = instance.exports;
}

export function ready() {
  return exports !== null;
}

// Hands a text of any length that the memory holds to one of the module's
// functions on the heap (never on the stack, which a long paste would
// overflow), NUL-terminated UTF-8, and returns the text that it returns.
// A text longer than the memory's room (megabytes) counts as none. A trap
// (a fault of the module) stops the module for good, as its start failing
// would.
function call(entry, text) {
  const bytes = encoder.encode(text);
  const pointer = exports.malloc(bytes.length + 1);
  if (pointer === 0) {
    return "";
  }
  try {
    const heap = new Uint8Array(exports.memory.buffer);
    heap.set(bytes, pointer);
    heap[pointer + bytes.length] = 0;
    const result = entry(pointer);
    return decoder.decode(heap.subarray(result, heap.indexOf(0, result)));
  } catch (error) {
    exports = null;
    aborted(error);
    throw error;
  } finally {
    exports?.free(pointer);
  }
}

// The program's report for a typed text, as it prints it.
export function report(text) {
  return call(exports.assign_report, text);
}

// The word of a typed text that the report is for: `counted` as the
// program counts it and `typed` as it was typed; both "" when the text has
// none.
export function surname(text) {
  const [counted, typed = ""] = call(exports.assign_surname, text).split("\t");
  return { counted, typed };
}

// One row of the teacher's table for a word: the word as the program
// counts it ("" for none) and the problems of sections 1, 2 and 4 as
// ranges ("33–42"), none for no word.
export function row(word) {
  const [counted, ...ranges] = call(exports.assign_row, word).split("\t");
  return { counted, ranges };
}
