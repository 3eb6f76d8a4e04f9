-- What PrestaShop 1.7.8 (install-dev/data/db_structure.sql and its upgrade files) changes in
-- the tables of prestashop_tables.sql: the languages' locale, and every table in utf8mb4
-- (since 1.7.7), so texts may hold 4-byte characters. PREFIX_ as there.
ALTER TABLE `PREFIX_lang` ADD `locale` varchar(5) NOT NULL AFTER `language_code`;
ALTER TABLE `PREFIX_lang` CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
ALTER TABLE `PREFIX_category` CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
ALTER TABLE `PREFIX_category_lang` CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
ALTER TABLE `PREFIX_product` CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
ALTER TABLE `PREFIX_product_lang` CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
ALTER TABLE `PREFIX_configuration` CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
