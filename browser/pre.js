// Before the program starts: the save folder is kept in the browser's IndexedDB. It is mounted
// and read back first; the program writes it back (FS.syncfs) after saving. Without IndexedDB
// (a private window may refuse it) the game plays from memory and says so once.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.POPGRID_SAVE_DIR = '/save';
  FS.mkdir('/save');
  try {
    FS.mount(IDBFS, {}, '/save');
  } catch (e) {
    console.warn('popgrid: no browser storage; progress is kept until the page closes', e);
    return;
  }
  addRunDependency('popgrid-save');
  FS.syncfs(true, function (error) {
    if (error) console.warn('popgrid: the browser save could not be read; starting fresh', error);
    // What the browser gave back, before the program opens it (the browser test reads it).
    window.popgrid = window.popgrid || {};
    window.popgrid.loadedSave = FS.readdir('/save').filter(function (n) { return n !== '.' && n !== '..'; })
      .map(function (n) { return n + ':' + FS.stat('/save/' + n).size; }).sort();
    removeRunDependency('popgrid-save');
  });
});
