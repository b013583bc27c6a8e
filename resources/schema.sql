-- The thirteen tables of the clinic's database file. Written once by the build; the program
-- itself never creates a table. Numeric fields refuse anything but a number or nothing.
-- The program gives a file every index below (unique ones too) that it lacks, at connect and at a restore.

CREATE TABLE admin (
    编号 INTEGER CHECK (typeof(编号) IN ('integer','real','null') OR 编号 = '' OR (编号 GLOB '*[0-9]*' AND NOT trim(编号) GLOB '*[^0-9.+-]*')),
    用户名 TEXT,
    密码 TEXT,
    权限 TEXT
);

CREATE TABLE 患者资料库 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    姓名 TEXT,
    拼音简码 TEXT,
    性别 TEXT,
    年龄 TEXT,
    家庭住址 TEXT,
    电话 TEXT,
    参合证号 TEXT,
    身份证号 TEXT,
    备注 TEXT
);
CREATE INDEX 患者资料库_姓名 ON 患者资料库 (姓名);

-- Field positions (from 1, as "select *" gives them): 1 to 17 the patient and the clinical entries,
-- 18 to 157 the 14 prescription lines of 10 cells each, 158 to 164 the rest.
CREATE TABLE 病历资料库 (
    门诊号 INTEGER CHECK (typeof(门诊号) IN ('integer','real','null') OR 门诊号 = '' OR (门诊号 GLOB '*[0-9]*' AND NOT trim(门诊号) GLOB '*[^0-9.+-]*')),
    就诊日期 TEXT,
    患者ID TEXT,
    姓名 TEXT,
    姓名简码 TEXT,
    性别 TEXT,
    年龄 TEXT,
    住址 TEXT,
    电话 TEXT,
    参合证号 TEXT,
    体温 TEXT,
    心率 TEXT,
    呼吸 TEXT,
    收缩压 NUMERIC CHECK (typeof(收缩压) IN ('integer','real','null') OR 收缩压 = '' OR (收缩压 GLOB '*[0-9]*' AND NOT trim(收缩压) GLOB '*[^0-9.+-]*')),
    舒张压 NUMERIC CHECK (typeof(舒张压) IN ('integer','real','null') OR 舒张压 = '' OR (舒张压 GLOB '*[0-9]*' AND NOT trim(舒张压) GLOB '*[^0-9.+-]*')),
    主诉 TEXT,
    症状及体征 TEXT,
    处方1_1 TEXT,
    处方1_2 TEXT,
    处方1_3 TEXT,
    处方1_4 TEXT,
    处方1_5 TEXT,
    处方1_6 TEXT,
    处方1_7 TEXT,
    处方1_8 TEXT,
    处方1_9 TEXT,
    处方1_10 TEXT,
    处方2_1 TEXT,
    处方2_2 TEXT,
    处方2_3 TEXT,
    处方2_4 TEXT,
    处方2_5 TEXT,
    处方2_6 TEXT,
    处方2_7 TEXT,
    处方2_8 TEXT,
    处方2_9 TEXT,
    处方2_10 TEXT,
    处方3_1 TEXT,
    处方3_2 TEXT,
    处方3_3 TEXT,
    处方3_4 TEXT,
    处方3_5 TEXT,
    处方3_6 TEXT,
    处方3_7 TEXT,
    处方3_8 TEXT,
    处方3_9 TEXT,
    处方3_10 TEXT,
    处方4_1 TEXT,
    处方4_2 TEXT,
    处方4_3 TEXT,
    处方4_4 TEXT,
    处方4_5 TEXT,
    处方4_6 TEXT,
    处方4_7 TEXT,
    处方4_8 TEXT,
    处方4_9 TEXT,
    处方4_10 TEXT,
    处方5_1 TEXT,
    处方5_2 TEXT,
    处方5_3 TEXT,
    处方5_4 TEXT,
    处方5_5 TEXT,
    处方5_6 TEXT,
    处方5_7 TEXT,
    处方5_8 TEXT,
    处方5_9 TEXT,
    处方5_10 TEXT,
    处方6_1 TEXT,
    处方6_2 TEXT,
    处方6_3 TEXT,
    处方6_4 TEXT,
    处方6_5 TEXT,
    处方6_6 TEXT,
    处方6_7 TEXT,
    处方6_8 TEXT,
    处方6_9 TEXT,
    处方6_10 TEXT,
    处方7_1 TEXT,
    处方7_2 TEXT,
    处方7_3 TEXT,
    处方7_4 TEXT,
    处方7_5 TEXT,
    处方7_6 TEXT,
    处方7_7 TEXT,
    处方7_8 TEXT,
    处方7_9 TEXT,
    处方7_10 TEXT,
    处方8_1 TEXT,
    处方8_2 TEXT,
    处方8_3 TEXT,
    处方8_4 TEXT,
    处方8_5 TEXT,
    处方8_6 TEXT,
    处方8_7 TEXT,
    处方8_8 TEXT,
    处方8_9 TEXT,
    处方8_10 TEXT,
    处方9_1 TEXT,
    处方9_2 TEXT,
    处方9_3 TEXT,
    处方9_4 TEXT,
    处方9_5 TEXT,
    处方9_6 TEXT,
    处方9_7 TEXT,
    处方9_8 TEXT,
    处方9_9 TEXT,
    处方9_10 TEXT,
    处方10_1 TEXT,
    处方10_2 TEXT,
    处方10_3 TEXT,
    处方10_4 TEXT,
    处方10_5 TEXT,
    处方10_6 TEXT,
    处方10_7 TEXT,
    处方10_8 TEXT,
    处方10_9 TEXT,
    处方10_10 TEXT,
    处方11_1 TEXT,
    处方11_2 TEXT,
    处方11_3 TEXT,
    处方11_4 TEXT,
    处方11_5 TEXT,
    处方11_6 TEXT,
    处方11_7 TEXT,
    处方11_8 TEXT,
    处方11_9 TEXT,
    处方11_10 TEXT,
    处方12_1 TEXT,
    处方12_2 TEXT,
    处方12_3 TEXT,
    处方12_4 TEXT,
    处方12_5 TEXT,
    处方12_6 TEXT,
    处方12_7 TEXT,
    处方12_8 TEXT,
    处方12_9 TEXT,
    处方12_10 TEXT,
    处方13_1 TEXT,
    处方13_2 TEXT,
    处方13_3 TEXT,
    处方13_4 TEXT,
    处方13_5 TEXT,
    处方13_6 TEXT,
    处方13_7 TEXT,
    处方13_8 TEXT,
    处方13_9 TEXT,
    处方13_10 TEXT,
    处方14_1 TEXT,
    处方14_2 TEXT,
    处方14_3 TEXT,
    处方14_4 TEXT,
    处方14_5 TEXT,
    处方14_6 TEXT,
    处方14_7 TEXT,
    处方14_8 TEXT,
    处方14_9 TEXT,
    处方14_10 TEXT,
    临床诊断 TEXT,
    行数 TEXT,
    总金额 TEXT,
    医改价总金额 TEXT,
    欠费 NUMERIC CHECK (typeof(欠费) IN ('integer','real','null') OR 欠费 = '' OR (欠费 GLOB '*[0-9]*' AND NOT trim(欠费) GLOB '*[^0-9.+-]*')),
    还款金额 NUMERIC CHECK (typeof(还款金额) IN ('integer','real','null') OR 还款金额 = '' OR (还款金额 GLOB '*[0-9]*' AND NOT trim(还款金额) GLOB '*[^0-9.+-]*')),
    还款时间 TEXT
);
CREATE UNIQUE INDEX 病历资料库_门诊号 ON 病历资料库 (门诊号);
CREATE INDEX 病历资料库_患者ID ON 病历资料库 (患者ID);
CREATE INDEX 病历资料库_就诊日期 ON 病历资料库 (就诊日期);
-- The visit register's searches read the dates, names, sex and blood pressure of one narrow index, not the
-- rows of 164 fields; it holds the money its sums add too, which an engine from SQLite 3.40 on reads from it
-- (earlier ones take no index as covering a field past a table's 63rd). The visits with arrears or a
-- repayment, newest first, have an index of their own that holds those visits only: saving a visit without
-- arrears does not write it.
CREATE INDEX 病历资料库_查找金额 ON 病历资料库 (就诊日期, 姓名, 姓名简码, 性别, 收缩压, 舒张压, 门诊号, 总金额, 医改价总金额, 欠费, 还款金额);
CREATE INDEX 病历资料库_欠费 ON 病历资料库 (门诊号) WHERE 欠费 > 0 OR 还款金额 > 0;

CREATE TABLE 库存表 (
    药品ID TEXT,
    商品名 TEXT,
    通用名 TEXT,
    商品名简码 TEXT,
    通用名简码 TEXT,
    规格 TEXT,
    生产厂家 TEXT,
    处方单位 TEXT,
    处方价 TEXT,
    医改价 TEXT,
    累计入库 NUMERIC CHECK (typeof(累计入库) IN ('integer','real','null') OR 累计入库 = '' OR (累计入库 GLOB '*[0-9]*' AND NOT trim(累计入库) GLOB '*[^0-9.+-]*')),
    累计出库 NUMERIC CHECK (typeof(累计出库) IN ('integer','real','null') OR 累计出库 = '' OR (累计出库 GLOB '*[0-9]*' AND NOT trim(累计出库) GLOB '*[^0-9.+-]*')),
    最新库存 NUMERIC CHECK (typeof(最新库存) IN ('integer','real','null') OR 最新库存 = '' OR (最新库存 GLOB '*[0-9]*' AND NOT trim(最新库存) GLOB '*[^0-9.+-]*')),
    报警量 NUMERIC CHECK (typeof(报警量) IN ('integer','real','null') OR 报警量 = '' OR (报警量 GLOB '*[0-9]*' AND NOT trim(报警量) GLOB '*[^0-9.+-]*')),
    修改时间 TEXT
);
CREATE INDEX 库存表_药品ID ON 库存表 (药品ID);

CREATE TABLE 药品入库 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    序号 TEXT,
    药品ID INTEGER CHECK (typeof(药品ID) IN ('integer','real','null') OR 药品ID = '' OR (药品ID GLOB '*[0-9]*' AND NOT trim(药品ID) GLOB '*[^0-9.+-]*')),
    商品名 TEXT,
    通用名 TEXT,
    商品名简码 TEXT,
    通用名简码 TEXT,
    规格 TEXT,
    剂型 TEXT,
    生产厂家 TEXT,
    批准文号 TEXT,
    采购单价 TEXT,
    采购数量 TEXT,
    单位 TEXT,
    处方价 TEXT,
    医改价 TEXT,
    批号 TEXT,
    有效期 TEXT,
    票据日期 TEXT,
    票据号码 TEXT,
    供货单位 TEXT,
    入库日期 TEXT,
    合计价格 TEXT,
    现有库存 TEXT
);
CREATE INDEX 药品入库_药品ID ON 药品入库 (药品ID);
CREATE INDEX 药品入库_入库日期 ON 药品入库 (入库日期);
-- The stock-in query's search by date, names and supplier, and its sum, read from the index alone.
CREATE INDEX 药品入库_查找 ON 药品入库 (入库日期, 供货单位, 商品名, 通用名, 商品名简码, 通用名简码, 合计价格);

CREATE TABLE 药品字典 (
    药品ID INTEGER PRIMARY KEY AUTOINCREMENT,
    商品名 TEXT,
    通用名 TEXT,
    商品名简码 TEXT,
    通用名简码 TEXT,
    规格 TEXT,
    单位 TEXT,
    剂型 TEXT,
    生产厂家 TEXT,
    批准文号 TEXT
);
CREATE INDEX 药品字典_商品名 ON 药品字典 (商品名);

CREATE TABLE 供货商 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    供货商全称 TEXT
);

CREATE TABLE 参合 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    姓名 TEXT,
    拼音简码 TEXT,
    参合证号 TEXT,
    性别 TEXT,
    年龄 TEXT,
    家庭住址 TEXT,
    身份证号 TEXT,
    添加时间 TEXT
);
CREATE INDEX 参合_姓名 ON 参合 (姓名);

CREATE TABLE 剂量单位 (
    单位 TEXT
);

CREATE TABLE 用法 (
    用法 TEXT
);

CREATE TABLE 皮肤 (
    序号 INTEGER CHECK (typeof(序号) IN ('integer','real','null') OR 序号 = '' OR (序号 GLOB '*[0-9]*' AND NOT trim(序号) GLOB '*[^0-9.+-]*')),
    皮肤 INTEGER CHECK (typeof(皮肤) IN ('integer','real','null') OR 皮肤 = '' OR (皮肤 GLOB '*[0-9]*' AND NOT trim(皮肤) GLOB '*[^0-9.+-]*'))
);

CREATE TABLE 机构名称 (
    机构名称 TEXT
);

CREATE TABLE 联系电话 (
    联系电话 TEXT
);

-- An empty text written into a numeric field stores nothing (NULL), which never counts as above zero.
CREATE TRIGGER admin_编号_insert_empty AFTER INSERT ON admin WHEN new.编号 = '' BEGIN UPDATE admin SET 编号 = NULL WHERE _rowid_ = new._rowid_; END;
CREATE TRIGGER admin_编号_update_empty AFTER UPDATE OF 编号 ON admin WHEN new.编号 = '' BEGIN UPDATE admin SET 编号 = NULL WHERE _rowid_ = new._rowid_; END;
CREATE TRIGGER 病历资料库_门诊号_insert_empty AFTER INSERT ON 病历资料库 WHEN new.门诊号 = '' BEGIN UPDATE 病历资料库 SET 门诊号 = NULL WHERE _rowid_ = new._rowid_; END;
CREATE TRIGGER 病历资料库_门诊号_update_empty AFTER UPDATE OF 门诊号 ON 病历资料库 WHEN new.门诊号 = '' BEGIN UPDATE 病历资料库 SET 门诊号 = NULL WHERE _rowid_ = new._rowid_; END;
CREATE TRIGGER 病历资料库_收缩压_insert_empty AFTER INSERT ON 病历资料库 WHEN new.收缩压 = '' BEGIN UPDATE 病历资料库 SET 收缩压 = NULL WHERE _rowid_ = new._rowid_; END;
CREATE TRIGGER 病历资料库_收缩压_update_empty AFTER UPDATE OF 收缩压 ON 病历资料库 WHEN new.收缩压 = '' BEGIN UPDATE 病历资料库 SET 收缩压 = NULL WHERE _rowid_ = new._rowid_; END;
CREATE TRIGGER 病历资料库_舒张压_insert_empty AFTER INSERT ON 病历资料库 WHEN new.舒张压 = '' BEGIN UPDATE 病历资料库 SET 舒张压 = NULL WHERE _rowid_ = new._rowid_; END;
CREATE TRIGGER 病历资料库_舒张压_update_empty AFTER UPDATE OF 舒张压 ON 病历资料库 WHEN new.舒张压 = '' BEGIN UPDATE 病历资料库 SET 舒张压 = NULL WHERE _rowid_ = new._rowid_; END;
CREATE TRIGGER 病历资料库_欠费_insert_empty AFTER INSERT ON 病历资料库 WHEN new.欠费 = '' BEGIN UPDATE 病历资料库 SET 欠费 = NULL WHERE _rowid_ = new._rowid_; END;
CREATE TRIGGER 病历资料库_欠费_update_empty AFTER UPDATE OF 欠费 ON 病历资料库 WHEN new.欠费 = '' BEGIN UPDATE 病历资料库 SET 欠费 = NULL WHERE _rowid_ = new._rowid_; END;
CREATE TRIGGER 病历资料库_还款金额_insert_empty AFTER INSERT ON 病历资料库 WHEN new.还款金额 = '' BEGIN UPDATE 病历资料库 SET 还款金额 = NULL WHERE _rowid_ = new._rowid_; END;
CREATE TRIGGER 病历资料库_还款金额_update_empty AFTER UPDATE OF 还款金额 ON 病历资料库 WHEN new.还款金额 = '' BEGIN UPDATE 病历资料库 SET 还款金额 = NULL WHERE _rowid_ = new._rowid_; END;
CREATE TRIGGER 库存表_累计入库_insert_empty AFTER INSERT ON 库存表 WHEN new.累计入库 = '' BEGIN UPDATE 库存表 SET 累计入库 = NULL WHERE _rowid_ = new._rowid_; END;
CREATE TRIGGER 库存表_累计入库_update_empty AFTER UPDATE OF 累计入库 ON 库存表 WHEN new.累计入库 = '' BEGIN UPDATE 库存表 SET 累计入库 = NULL WHERE _rowid_ = new._rowid_; END;
CREATE TRIGGER 库存表_累计出库_insert_empty AFTER INSERT ON 库存表 WHEN new.累计出库 = '' BEGIN UPDATE 库存表 SET 累计出库 = NULL WHERE _rowid_ = new._rowid_; END;
CREATE TRIGGER 库存表_累计出库_update_empty AFTER UPDATE OF 累计出库 ON 库存表 WHEN new.累计出库 = '' BEGIN UPDATE 库存表 SET 累计出库 = NULL WHERE _rowid_ = new._rowid_; END;
CREATE TRIGGER 库存表_最新库存_insert_empty AFTER INSERT ON 库存表 WHEN new.最新库存 = '' BEGIN UPDATE 库存表 SET 最新库存 = NULL WHERE _rowid_ = new._rowid_; END;
CREATE TRIGGER 库存表_最新库存_update_empty AFTER UPDATE OF 最新库存 ON 库存表 WHEN new.最新库存 = '' BEGIN UPDATE 库存表 SET 最新库存 = NULL WHERE _rowid_ = new._rowid_; END;
CREATE TRIGGER 库存表_报警量_insert_empty AFTER INSERT ON 库存表 WHEN new.报警量 = '' BEGIN UPDATE 库存表 SET 报警量 = NULL WHERE _rowid_ = new._rowid_; END;
CREATE TRIGGER 库存表_报警量_update_empty AFTER UPDATE OF 报警量 ON 库存表 WHEN new.报警量 = '' BEGIN UPDATE 库存表 SET 报警量 = NULL WHERE _rowid_ = new._rowid_; END;
CREATE TRIGGER 药品入库_药品ID_insert_empty AFTER INSERT ON 药品入库 WHEN new.药品ID = '' BEGIN UPDATE 药品入库 SET 药品ID = NULL WHERE _rowid_ = new._rowid_; END;
CREATE TRIGGER 药品入库_药品ID_update_empty AFTER UPDATE OF 药品ID ON 药品入库 WHEN new.药品ID = '' BEGIN UPDATE 药品入库 SET 药品ID = NULL WHERE _rowid_ = new._rowid_; END;
CREATE TRIGGER 皮肤_序号_insert_empty AFTER INSERT ON 皮肤 WHEN new.序号 = '' BEGIN UPDATE 皮肤 SET 序号 = NULL WHERE _rowid_ = new._rowid_; END;
CREATE TRIGGER 皮肤_序号_update_empty AFTER UPDATE OF 序号 ON 皮肤 WHEN new.序号 = '' BEGIN UPDATE 皮肤 SET 序号 = NULL WHERE _rowid_ = new._rowid_; END;
CREATE TRIGGER 皮肤_皮肤_insert_empty AFTER INSERT ON 皮肤 WHEN new.皮肤 = '' BEGIN UPDATE 皮肤 SET 皮肤 = NULL WHERE _rowid_ = new._rowid_; END;
CREATE TRIGGER 皮肤_皮肤_update_empty AFTER UPDATE OF 皮肤 ON 皮肤 WHEN new.皮肤 = '' BEGIN UPDATE 皮肤 SET 皮肤 = NULL WHERE _rowid_ = new._rowid_; END;
