// The page functions of the Kestrow viewer pages. Where the browser runs the
// Jmol applet they hand their scripts to it; where it does not, the page
// keeps the script of the view, which the author edits in "Jmolstate", and
// Kestrow renders the figure from it when the page is saved.
var kestrowScript = "";
var kestrowApplet = null;

// The view of a script without its loading ("zap", the load of the CIF and
// its model): the page adds that again, and a saved view holds only what
// shows the structure.
function kestrowView(script) {
  return script.replace(/^\s*(zap;\s*)?(set allowEmbeddedScripts FALSE;\s*)?load\s+[^;]*;\s*(model\s+\d+;\s*)?/, "");
}

function kestrowRun(script) {
  if (kestrowApplet && kestrowApplet.script) {
    try { kestrowApplet.script(script); return; } catch (e) {}
  }
  if (script.indexOf("zap;") == 0) kestrowScript = kestrowView(script);
  else kestrowScript += " " + script;
  var state = document.getElementById("Jmolstate");
  if (state) state.value = kestrowScript.replace(/^\s+/, "");
}

function jmolApplet(size, script) {
  kestrowScript = kestrowView(script);
  document.write('<applet name="jmolApplet0" id="jmolApplet0" code="JmolApplet" archive="JmolApplet0.jar"' +
                 ' width="' + size + '" height="400" mayscript="true">' +
                 '<param name="progressbar" value="true" />' +
                 '<div class="noapplet">The Jmol applet does not run in this browser: edit the view script' +
                 ' below; Kestrow renders the figure when you save it.</div></applet>');
  kestrowApplet = document.getElementById("jmolApplet0");
  if (kestrowApplet && kestrowApplet.script) {
    try { kestrowApplet.script(script); } catch (e) {}
  }
}

function jmolScript(script) { kestrowRun(script); }

function kestrowButton(label, action) {
  var button = document.createElement("input");
  button.type = "button";
  button.value = label;
  button.onclick = action;
  return button;
}

function jmolButton(script, label) {
  document.write('<input type="button" value="' + label.replace(/"/g, "&quot;") + '" />');
  var buttons = document.getElementsByTagName("input");
  buttons[buttons.length - 1].onclick = function () { kestrowRun(script); };
}

function jmolCheckbox(on, off, label) {
  document.write('<label><input type="checkbox" />' + label.replace(/</g, "&lt;") + '</label>');
  var boxes = document.getElementsByTagName("input");
  var box = boxes[boxes.length - 1];
  box.onclick = function () { kestrowRun(box.checked ? on : off); };
}

function jmolRadioGroup(items, separator) {
  var name = "radio" + Math.floor(Math.random() * 1000000);
  for (var i = 0; i < items.length; ++i) {
    if (!items[i]) continue;
    document.write('<label><input type="radio" name="' + name + '" />' + items[i][1].replace(/</g, "&lt;") +
                   '</label>' + separator);
    var radios = document.getElementsByName(name);
    (function (script) { radios[radios.length - 1].onclick = function () { kestrowRun(script); }; })(items[i][0]);
  }
}

// Before the form goes: the view's state and a snapshot of it.
function kestrowSave(form) {
  var state = form.elements["Jmolstate"];
  var image = form.elements["img"];
  if (kestrowApplet && kestrowApplet.getPropertyAsString) {
    try {
      state.value = kestrowApplet.getPropertyAsString("stateInfo");
      image.value = kestrowApplet.getPropertyAsString("image");
      return true;
    } catch (e) {}
  }
  if (!state.value) state.value = kestrowScript;
  var canvas = document.createElement("canvas");
  canvas.width = 150;
  canvas.height = 150;
  var pen = canvas.getContext("2d");
  pen.fillStyle = "#ffffff";
  pen.fillRect(0, 0, 150, 150);
  pen.fillStyle = "#555555";
  pen.font = "14px sans-serif";
  pen.fillText("Jmol figure", 35, 80);
  image.value = canvas.toDataURL("image/png").replace(/^data:image\/png;base64,/, "");
  return true;
}

window.onload = function () {
  var state = document.getElementById("Jmolstate");
  if (state && !state.value) state.value = kestrowScript;
};
