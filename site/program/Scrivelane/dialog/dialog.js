// What the editor's dialogs and the upload service's form page share.
'use strict';

/** The messages that the upload service names by key. */
var lang = {
  ErrInvalidStyle: '无效的编辑器样式',
  ErrUploadInvalidFile: '请选择有效的上传文件',
  ErrUploadInvalidExt: '请选择一个有效的文件，支持的格式有',
  ErrUploadSizeLimit: '文件大小超出了最大限制',
  ErrUploadSaveFailed: '文件保存失败，请检查上传目录是否可写',
};

/** Whether `url` ends in one of the extensions of a list such as "gif|jpg". */
function IsExt(url, extensions) {
  const name = url.toLowerCase();
  return extensions.toLowerCase().split('|').some((extension) => name.endsWith(`.${extension}`));
}

// The service's form attaches its check this way; a handler that answers false cancels the event.
HTMLFormElement.prototype.attachEvent ??= function(name, handler) {
  this.addEventListener(name.replace(/^on/, ''), (event) => {
    if (handler(event) === false) event.preventDefault();
  });
};
