// The research pages' picture taps: the picture's index and its place on the page become an
// image link, which the page turns into the photo viewer.
function elementOffset(el) {
  var x = 0, y = 0;
  while (el) { x += el.offsetLeft || 0; y += el.offsetTop || 0; el = el.offsetParent; }
  return { x: x, y: y };
}
function imageClick(el, index) {
  var at = elementOffset(el);
  var cx = Math.round(at.x + el.offsetWidth / 2), cy = Math.round(at.y + el.offsetHeight / 2);
  window.location = 'image://' + index + '/' + cx + '/' + cy + '/' + el.offsetWidth;
}
