/*
 * Gives statement windows their grid footer, their export commands, the wait window and the
 * running of a result page's query. When the wizard is about to change page, the base class acts
 * first, and then EntrarResultado of the derived window fills the page if it is listed in
 * PaginasResultado.
 */
#include "uBaseDemonstrativo.h"

#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridComandos.h"
#include "KyGridTexts.h"
#include "Wizard.h"
#include "uCargaDemonstrativo.h"

#include <QLayout>

TFBaseDemonstrativo::TFBaseDemonstrativo(QWidget* AOwner) : TFBaseAssMap(AOwner) {}

TKyDBGridFooter* TFBaseDemonstrativo::RodapeGrade(TKyDBGrid& Grade)
{
    // The grid must already sit in a parent with a layout, since the footer is added at its end.
    auto* rodape = new TKyDBGridFooter(&Grade, Grade.parentWidget());
    Grade.parentWidget()->layout()->addWidget(rodape);
    return rodape;
}

TKyGridComandos* TFBaseDemonstrativo::ComandosGrade(TKyDBGrid& Grade, const char* Menu, TKyDBGridFooter* Rodape,
                                                    TFormatosExportacao Formatos)
{
    Grade.setReadOnly(true);
    TKyGridComandos* comandos = KyComandosGrade(Grade, Menu, Rodape);
    comandos->Options().Filter = Formatos == feCinco ? KyExportFilterXlsx2007() : KyExportFilterXls();
    comandos->Options().DefaultExt = QStringLiteral("xls");
    KyCarregarTextosGrade(Grade);
    return comandos;
}

void TFBaseDemonstrativo::Aguardar(const QString& Mensagem, const std::function<void()>& Passo)
{
    AguardarDemonstrativo({.Texto = Mensagem}, [&](TKyWaitDlg&) { Passo(); });
}

void TFBaseDemonstrativo::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The base class receives ToPage by reference and may redirect it, so the target is tested
    // after that call; a redirect back to the current page runs no query.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (PaginasResultado.contains(ToPage) && ToPage != daPagina)
        EntrarResultado(ToPage);
}
