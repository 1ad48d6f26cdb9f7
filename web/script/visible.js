// Which rows of a long table are put into the document: those in view and
// a few screenfuls' worth around them. A table of a class stays whole, so
// that the browser's find (Ctrl+F) finds every name in it; a region's
// register of 100,000 rows would take seconds and gigabytes to lay out
// whole, and no screen shows more than a few dozen rows at once.

// The longest table kept whole in the document, and printed whole.
export const wholeRows = 2000;

// The rows put in on either side of those in view, so that a scroll of a
// screenful or two finds its rows already there.
export const spareRows = 60;

// How near the edge of the rows put in the view may come before they are
// put in again around it.
export const edgeRows = 15;

// The rows from `first` up to `end` (not included) of `count` rows of
// `height` pixels each, the first of them `top` pixels below the view's
// top (negative once scrolled past), in a view `view` pixels high, with
// `spare` rows more on either side. With no height known yet (nothing laid
// out), the table's start.
export function rowWindow(count, height, top, view, spare = spareRows) {
  if (!(height > 0)) {
    return { first: 0, end: Math.min(count, 2 * spare) };
  }
  const clamp = (at) => Math.min(count, Math.max(0, at));
  const first = clamp(Math.floor(-top / height) - spare);
  const end = Math.max(first, clamp(Math.ceil((view - top) / height) + spare));
  return { first, end };
}

// Whether the rows put in still cover those in view, with `edgeRows` to
// spare where the table goes on.
export function covers(put, inView, count) {
  return put.first <= Math.max(0, inView.first - edgeRows) &&
    put.end >= Math.min(count, inView.end + edgeRows);
}
