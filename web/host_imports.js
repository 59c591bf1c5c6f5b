// The calls the programs make on the page's host (web/host.js). Listed here so that the
// linker takes them for the module's imports; their bodies are the host's.
mergeInto(LibraryManager.library, {
  asc2grp_host_open: function () {},
  asc2grp_host_same_file: function () {},
  asc2grp_host_empty: function () {},
  asc2grp_host_read: function () {},
  asc2grp_host_write: function () {},
  asc2grp_host_close: function () {},
  asc2grp_host_is_terminal: function () {},
  asc2grp_host_read_may_wait: function () {},
  asc2grp_host_milliseconds: function () {},
  asc2grp_host_exit: function () {},
});
