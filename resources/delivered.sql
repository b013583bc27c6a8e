-- The rows delivered with the database file. @INITIAL_PASSWORD@ is replaced by the build setting.
INSERT INTO admin (编号, 用户名, 密码, 权限) VALUES (1, '管理员', '@INITIAL_PASSWORD@', '管理员');
INSERT INTO admin (编号, 用户名, 密码, 权限) VALUES (2, '医生', '@INITIAL_PASSWORD@', '医生');
INSERT INTO admin (编号, 用户名, 密码, 权限) VALUES (3, '领导', '@INITIAL_PASSWORD@', '领导');

INSERT INTO 皮肤 (序号, 皮肤) VALUES (1, -1);
INSERT INTO 机构名称 (机构名称) VALUES ('青穗堂社区门诊');
INSERT INTO 联系电话 (联系电话) VALUES ('0000-0000000');

-- The order matters: the reception proposes a frequency by the position of the first nine.
INSERT INTO 用法 (用法) VALUES ('口服');
INSERT INTO 用法 (用法) VALUES ('肌肉注射');
INSERT INTO 用法 (用法) VALUES ('静脉滴注');
INSERT INTO 用法 (用法) VALUES ('外用');
INSERT INTO 用法 (用法) VALUES ('静脉注射');
INSERT INTO 用法 (用法) VALUES ('皮试');
INSERT INTO 用法 (用法) VALUES ('雾化吸入');
INSERT INTO 用法 (用法) VALUES ('含服');
INSERT INTO 用法 (用法) VALUES ('滴眼');
INSERT INTO 用法 (用法) VALUES ('皮下注射');
INSERT INTO 用法 (用法) VALUES ('舌下含服');
INSERT INTO 用法 (用法) VALUES ('灌肠');

-- The reception preselects the second unit.
INSERT INTO 剂量单位 (单位) VALUES ('g');
INSERT INTO 剂量单位 (单位) VALUES ('片');
INSERT INTO 剂量单位 (单位) VALUES ('粒');
INSERT INTO 剂量单位 (单位) VALUES ('ml');
INSERT INTO 剂量单位 (单位) VALUES ('mg');
INSERT INTO 剂量单位 (单位) VALUES ('支');
INSERT INTO 剂量单位 (单位) VALUES ('袋');
INSERT INTO 剂量单位 (单位) VALUES ('丸');
INSERT INTO 剂量单位 (单位) VALUES ('滴');
INSERT INTO 剂量单位 (单位) VALUES ('贴');
