# Fonts and icons copied from the system at configure time into the build tree, with
# the resource file that names them; the English translation compiled from its .ts file. The fonts
# and the translation are stored uncompressed: they are then read in place instead of inflated
# into a copy at start-up.
# Fonts: Debian's fonts-open-sans. Icons: the Adwaita icon theme (adwaita-icon-theme,
# CC-BY-SA 3.0 / LGPL 3).
set(TM_SHELL_RES_DIR ${CMAKE_BINARY_DIR}/resources/shell)
set(TM_FONTS_SOURCE /usr/share/fonts/truetype/open-sans)
set(TM_ICONS_SOURCE /usr/share/icons/Adwaita/48x48/legacy)
# Icons as "<folder>/<name>=<Adwaita icon>".
set(TM_SHELL_ICONS
    "dashboard/edition_products.png=emblem-package.png"
    "dashboard/design_shop.png=applications-graphics.png"
    "dashboard/synchronize.png=view-refresh.png"
    "dashboard/synchronize_modif_pending.png=mail-send-receive.png"
    "dashboard/boutique.png=web-browser.png"
    "dashboard/general_shop.png=preferences-system.png"
    "dashboard/localisation.png=preferences-desktop-locale.png"
    "dashboard/payments.png=accessories-calculator.png"
    "dashboard/livraison.png=mail-send.png"
    "dashboard/taxes.png=document-properties.png"
    "modules/tax_rules/taxes.png=document-properties.png"
    "dashboard/promotions.png=emblem-favorite.png"
    "dashboard/orders.png=system-users.png"
    "dashboard/statistics.png=preferences-system-search.png"
    "dashboard/translation.png=preferences-desktop-font.png"
    "dashboard/back_projects.png=go-previous.png"
    "edition_products/default_product_image.png=emblem-package.png"
    "edition_products/box_dimension.png=view-fullscreen.png"
    "edition_products/weight.png=go-bottom.png"
    "modules/delivery/classic_delivery.png=mail-send.png"
    "new_products/standard_product.png=emblem-package.png"
    "new_products/product_pack.png=emblem-documents.png"
    "new_products/formation.png=accessories-dictionary.png"
    "new_products/product_file.png=document-save.png"
    "toolbar_icon/categories.png=system-file-manager.png"
    "category/icon_item_normal.png=non-starred.png"
    "category/icon_item_default.png=starred.png")
# Glyphs drawn in one colour, which the program recolours (black, white on a highlighted row): the
# theme's symbolic icons, as "<folder>/<name>=<folder of the 96x96 theme>/<icon>".
set(TM_SYMBOLIC_ICONS_SOURCE /usr/share/icons/Adwaita/96x96)
set(TM_SHELL_SYMBOLIC_ICONS
    "new_property_caracteristic/string.png=actions/format-text-plaintext-symbolic.symbolic.png"
    "new_property_caracteristic/numeric.png=legacy/accessories-calculator-symbolic.symbolic.png"
    "new_property_caracteristic/custom_string.png=legacy/accessories-text-editor-symbolic.symbolic.png"
    "new_property_caracteristic/texture.png=legacy/preferences-desktop-wallpaper-symbolic.symbolic.png")

set(TM_SHELL_QRC_ENTRIES "")
foreach(font OpenSans-Regular.ttf OpenSans-Light.ttf OpenSans-Bold.ttf)
    if(EXISTS ${TM_FONTS_SOURCE}/${font})
        configure_file(${TM_FONTS_SOURCE}/${font} ${TM_SHELL_RES_DIR}/fonts/${font} COPYONLY)
        string(APPEND TM_SHELL_QRC_ENTRIES "        <file compression-algorithm=\"none\">fonts/${font}</file>\n")
    else()
        message(WARNING "${TM_FONTS_SOURCE}/${font} missing (package fonts-open-sans)")
    endif()
endforeach()
foreach(set ICONS SYMBOLIC_ICONS)
    foreach(pair ${TM_SHELL_${set}})
        string(REPLACE "=" ";" pair ${pair})
        list(GET pair 0 alias)
        list(GET pair 1 source)
        set(source ${TM_${set}_SOURCE}/${source})
        if(EXISTS ${source})
            configure_file(${source} ${TM_SHELL_RES_DIR}/${alias} COPYONLY)
            string(APPEND TM_SHELL_QRC_ENTRIES "        <file>${alias}</file>\n")
        else()
            message(WARNING "${source} missing (package adwaita-icon-theme)")
        endif()
    endforeach()
endforeach()
# The program's window icon: the shop front of the project manager's empty shop.
configure_file(${CMAKE_SOURCE_DIR}/resources/demo_shop/empty_shop.png ${TM_SHELL_RES_DIR}/icons/application.png COPYONLY)
string(APPEND TM_SHELL_QRC_ENTRIES "        <file>icons/application.png</file>\n")
file(WRITE ${TM_SHELL_RES_DIR}/shell.qrc.in
     "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n    <qresource prefix=\"/\">\n${TM_SHELL_QRC_ENTRIES}    </qresource>\n</RCC>\n")
configure_file(${TM_SHELL_RES_DIR}/shell.qrc.in ${TM_SHELL_RES_DIR}/shell.qrc COPYONLY)

set_source_files_properties(${CMAKE_SOURCE_DIR}/resources/translations/tessaline_en.ts
                            PROPERTIES OUTPUT_LOCATION ${TM_SHELL_RES_DIR}/translations)
qt5_add_translation(TM_SHELL_QM ${CMAKE_SOURCE_DIR}/resources/translations/tessaline_en.ts)
file(WRITE ${TM_SHELL_RES_DIR}/translations.qrc.in
     "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n    <qresource prefix=\"/translations\">\n        <file alias=\"tessaline_en.qm\" compression-algorithm=\"none\">translations/tessaline_en.qm</file>\n    </qresource>\n</RCC>\n")
configure_file(${TM_SHELL_RES_DIR}/translations.qrc.in ${TM_SHELL_RES_DIR}/translations.qrc COPYONLY)
set_source_files_properties(${TM_SHELL_RES_DIR}/translations.qrc PROPERTIES OBJECT_DEPENDS "${TM_SHELL_QM}")
set(TM_SHELL_RESOURCES ${TM_SHELL_RES_DIR}/shell.qrc ${TM_SHELL_RES_DIR}/translations.qrc ${TM_SHELL_QM})
