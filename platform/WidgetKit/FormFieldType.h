#pragma once
// Kinds of form fields and their language support.
class FormFieldType
{
public:
    enum TypeField {
        TypeUndefined = 0,
        TypeInt = 1,      // integer
        TypeDouble = 2,   // decimal number
        TypeBool = 3,     // boolean
        TypeText = 4,     // text of at most `length` characters, may span several lines
        TypeLineText = 5  // single-line text of at most `length` characters
    };

    // Whether a field holds one value per language.
    enum MultiLangSupport {
        NoMultiLang = 0,
        MultiLang = 1
    };
};
