// The dialog that inserts a picture, a Flash movie, a media file or an attachment, uploaded or
// named by its address. The upload service's form sits in a frame of this page, and the service's
// scripts call UploadLoaded, UploadError and UploadSaved.
'use strict';

/** The editor's window, under the name by which the service's answer looks for it. */
var dialogArguments = parent;

const KINDS = {
  image: {title: '插入图片', sized: true, markup: pictureMarkup},
  flash: {title: '插入Flash动画', sized: true, markup: flashMarkup},
  media: {title: '插入媒体文件', sized: true, markup: mediaMarkup},
  file: {title: '插入附件', sized: false, markup: linkMarkup},
};

const type = new URLSearchParams(location.search).get('type');
const form = document.getElementById('insert');
const fields = form.elements;
const uploadFrame = document.getElementById('upload');
let formLoaded = false;
let awaitingAnswer = true;
/** The name of the file on its way, which an attachment shows when it has no caption. */
let uploadedName = '';

document.getElementById('title').textContent = KINDS[type].title;
document.getElementById('size').hidden = !KINDS[type].sized;
uploadFrame.contentWindow.location.replace(`../service/upload.asp?type=${type}&style=coolblue`);

// The service answers nothing at all once the administrator's session is over.
uploadFrame.addEventListener('load', () => {
  if (awaitingAnswer) finishWaiting('无法上传，请确认登录没有超时、文件没有过大后重试');
});

fields.cancel.addEventListener('click', () => parent.closeInsertDialog());

form.addEventListener('submit', (event) => {
  event.preventDefault();
  const url = fields.url.value.trim();
  if (chosenFile()) {
    upload();
  } else if (url) {
    insert(url, '');
  } else {
    finishWaiting('请选择文件或输入地址');
  }
});

function UploadLoaded() {
  if (!formLoaded) finishWaiting('');
  formLoaded = true;
}

/** `expression` has the form lang["Key"] or lang["Key"]+"more text". */
function UploadError(expression) {
  // Every refusal ends by going back. With no upload to go back from, that would leave the form
  // that the administrator is filling in.
  if (!formLoaded) uploadFrame.contentWindow.history.back = () => {};
  const [, key, detail = ''] = /^lang\["(\w+)"\](?:\+"(.*)")?$/.exec(expression);
  finishWaiting(lang[key] + detail);
}

function UploadSaved(url, thumbnailUrl) {
  finishWaiting('');
  insert(url, thumbnailUrl, type === 'image' ? '' : uploadedName);
}

function chosenFile() {
  return uploadFrame.contentDocument?.myform?.uploadfile.files[0];
}

function upload() {
  uploadedName = chosenFile().name;
  awaitingAnswer = fields.ok.disabled = fields.cancel.disabled = true;
  document.getElementById('message').textContent = '正在上传，请稍候……';
  uploadFrame.contentDocument.myform.requestSubmit();
}

function finishWaiting(message) {
  awaitingAnswer = fields.ok.disabled = fields.cancel.disabled = false;
  document.getElementById('message').textContent = message;
}

function insert(url, thumbnailUrl, fallbackCaption = '') {
  const size = {width: fields.width.value, height: fields.height.value};
  const caption = fields.caption.value.trim() || fallbackCaption;
  parent.closeInsertDialog(KINDS[type].markup({url, thumbnailUrl, size, caption}));
}

/** A start tag with the attributes that have a value. */
function tag(name, attributes) {
  const written = Object.entries(attributes).filter(([, value]) => value);
  return `<${name}${written.map(([key, value]) => ` ${key}="${encode(value)}"`).join('')}>`;
}

function encode(text) {
  return text.replace(/[&<>"]/g, (c) => `&#${c.charCodeAt(0)};`);
}

function pictureMarkup({url, thumbnailUrl, size, caption}) {
  const picture = tag('img', {src: thumbnailUrl || url, alt: caption, ...size});
  return thumbnailUrl ? `${tag('a', {href: url, target: '_blank'})}${picture}</a>` : picture;
}

function flashMarkup({url, size, caption}) {
  return tag('embed', {
    src: url,
    type: 'application/x-shockwave-flash',
    title: caption,
    width: size.width || '400',
    height: size.height || '300',
  });
}

// Formats that browsers don't play are offered for download.
function mediaMarkup(file) {
  const player = {src: file.url, title: file.caption, controls: 'controls'};
  if (IsExt(file.url, 'mp3|wav|ogg|m4a')) return `${tag('audio', player)}</audio>`;
  if (IsExt(file.url, 'mp4|webm|mov')) return `${tag('video', {...player, ...file.size})}</video>`;
  return linkMarkup(file);
}

function linkMarkup({url, caption}) {
  return `${tag('a', {href: url, target: '_blank'})}${encode(caption || url)}</a>`;
}
