// The one room that talks to the module, the program's own code compiled
// to WebAssembly. It is reached only through what Emscripten documents: the
// factory's promise, Module.wasmBinary and onAbort handed in, the exported
// functions, _malloc and _free, and the runtime methods stringToUTF8,
// lengthBytesUTF8 and UTF8ToString. The rest of the script sees four
// calls, each text in and text or strings out.

let module = null;

// Starts the module from its WebAssembly bytes. Resolves once it is ready;
// rejects, or calls `onAbort` later, when it cannot run.
export function start(bytes, onAbort) {
  const aborted = (error) => {
    module = null;
    onAbort(error);
  };
  /* global assignModule */
  return assignModule({ wasmBinary: bytes, onAbort: aborted }).then((instance) => {
    module = instance;
  });
}

export function ready() {
  return module !== null;
}

// Hands a text of any length to one of the module's functions on the heap
// (never on the stack, which a long paste would overflow) and returns the
// text that the function returns.
function call(entry, text) {
  const size = module.lengthBytesUTF8(text) + 1;
  const pointer = module._malloc(size);
  module.stringToUTF8(text, pointer, size);
  const result = module.UTF8ToString(entry(pointer));
  module._free(pointer);
  return result;
}

// The program's report for a typed text, as it prints it.
export function report(text) {
  return call(module._assign_report, text);
}

// The word of a typed text that the report is for: `counted` as the
// program counts it and `typed` as it was typed; both "" when the text has
// none.
export function surname(text) {
  const [counted, typed = ""] = call(module._assign_surname, text).split("\t");
  return { counted, typed };
}

// One row of the teacher's table for a word: the word as the program
// counts it ("" for none) and the problems of sections 1, 2 and 4 as
// ranges ("33–42"), none for no word.
export function row(word) {
  const [counted, ...ranges] = call(module._assign_row, word).split("\t");
  return { counted, ranges };
}
