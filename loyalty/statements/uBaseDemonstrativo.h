#pragma once

// The frame of the digital-agency and marketing statements: a wizard whose result pages run their
// query under the wait window when entered, in the window's own size, and whose grids carry the
// statement grid commands with the export of the statement's formats and the grids' language file.

#include "uBaseAssMap.h"

#include <QList>
#include <QString>

#include <functional>

class TKyDBGrid;
class TKyDBGridFooter;
class TKyGridComandos;

class TFBaseDemonstrativo : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFBaseDemonstrativo(QWidget* AOwner = nullptr);

    // The export's formats: xls, xml, txt and html, or xlsx, xls, xml, txt and html.
    enum TFormatosExportacao { feQuatro, feCinco };
    // The footer laid out below the grid.
    static TKyDBGridFooter* RodapeGrade(TKyDBGrid& Grade);
    // The grid's commands (popup named Menu) with the export's filter and "xls" by default, the
    // grids' language file applied to the grid.
    static TKyGridComandos* ComandosGrade(TKyDBGrid& Grade, const char* Menu, TKyDBGridFooter* Rodape,
                                          TFormatosExportacao Formatos);
    // Runs the step under the statements' wait window (the engine's loader) with the message and
    // Cancel; the window closes also on error.
    static void Aguardar(const QString& Mensagem, const std::function<void()>& Passo);

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

protected:
    // The pages entering which runs EntrarResultado (in the window's own size).
    QList<WizardPage*> PaginasResultado;
    // The page's query and grid, before the page shows; an error keeps the wizard where it is.
    virtual void EntrarResultado(WizardPage* Pagina) = 0;
};
