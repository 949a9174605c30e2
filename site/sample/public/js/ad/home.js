document.write("<a href='?t=productlist' target='_blank'><img border=0 src='UploadFile/AD/gift.svg' width='1200' height='140' alt='\u8d2d\u7269\u6ee1299\u5143\u9001\u5e06\u5e03\u888b'></a>");
