#pragma once
// Small pieces that the payment modules share.

#include "ModuleShop.h"

#include <QString>

#include <functional>

class Document;
class LocalSqlDatabase;
class ModuleSettings;
class QTextStream;

// A module's label: its name for kind 0, its description for kind 1, `other` for any other kind.
QString paymentModuleLabel(ModuleShop::TypeLabel kind, const QString& name, const QString& description,
                           const QString& other);

// Whether a card provider's key is one of its test keys ("sk_test_...", "pk_test_...").
bool isProviderTestKey(const QString& key);

// The module's PHP file: "<?php", "class Class_<unid> {", what `body` writes, "}".
QString paymentPhpFile(const ModuleShop& module, const Document* doc, const std::function<void(QTextStream*)>& body);

// Creates and saves one payment row of module `idModule`, its settings filled by `fill`
// (which returns false when they are not the module's). False, with nothing written, when
// the module is not registered, `fill` refuses, or the row cannot be saved.
bool createPaymentRow(const LocalSqlDatabase* db, const QString& idModule, long long idLang,
                      const std::function<bool(ModuleSettings*)>& fill);
