#pragma once

// A result page of either version of the voucher and BP-e statement, built alike: the navigator
// with its "Detalhes" button (the ticket detail, following its main-menu item, or on the agency
// vouchers' page the voucher's screen), the read-only zebra grid with its footer, its menu and its
// grouping by column with the page's group sum; named by the page's suffix (pagVoucher,
// cdsVoucher, dtsVoucher, navVoucher, cxGridVoucher, popVoucher, ...).

#include "DemoVoucherBPe.h"

#include <QString>

#include <functional>

class TFBaseAssMap;
class TKyComboEdit;
class TKyEdit;
class TKywwDBDateTimePicker;
class TKyAgrupamentoGrade;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyGridComandos;
class TKywwDBNavigator;
class TKywwNavButton;
class WizardPage;

struct TResultadoVoucherBPe {
    WizardPage* Pagina = nullptr;
    TKyClientDataSet* Dados = nullptr;
    TKyDataSource* Fonte = nullptr;
    TKywwDBNavigator* Navegador = nullptr;
    TKywwNavButton* Detalhes = nullptr; // none on a page without a navigator
    TKyDBGrid* Grade = nullptr;
    TKyDBGridFooter* Rodape = nullptr;
    TKyGridComandos* Menu = nullptr;
    TKyAgrupamentoGrade* Grupos = nullptr;
};

struct TPaginaVoucherBPe {
    QString Sufixo;
    const char* Titulo = nullptr;
    const char* Subtitulo = nullptr;
    const char* Detalhes = nullptr; // the button's name; none: no navigator
    const char* Dica = nullptr;
    // The agency vouchers' page: "Detalhes" opens the voucher, not the ticket.
    bool Alp = false;
    // The column summed in each group, with its format ("Total pago: #,##0.00").
    QString SomaGrupo = {}, FormatoGrupo = QStringLiteral("Total pago: #,##0.00");
    std::function<void()> AoDetalhes = {};
};

void CriarResultadoVoucherBPe(TFBaseAssMap* Form, TResultadoVoucherBPe& R, const TPaginaVoucherBPe& P);
// The agency voucher of the list's current row in the tele-sale screen ("Televenda") or the
// agency-voucher screen; an empty list opens the latter without a voucher.
void AbrirAlpDaLinha(TKyClientDataSet& Dados);

// The parameter page's edits both versions share: company, agency (kept to the user's sectors)
// and state with their names, and the two dates.
struct TEditsVoucherBPe {
    TKyComboEdit* Empresa = nullptr;
    TKyEdit* EmpresaNome = nullptr;
    TKyComboEdit* Agencia = nullptr;
    TKyEdit* AgenciaNome = nullptr;
    TKyComboEdit* UF = nullptr;
    TKyEdit* UFNome = nullptr;
    TKywwDBDateTimePicker* DataInicial = nullptr;
    TKywwDBDateTimePicker* DataFinal = nullptr;
};
// Their look-ups: a code that finds nothing leaves its name empty and still filters, so that the
// pages then list nothing.
void LigarEditsVoucherBPe(const TEditsVoucherBPe& E);
// What they hold now; a restricted user's typed agency outside his sectors lists nothing, as his
// search would not offer it.
voucherBPe::TParametros LerEditsVoucherBPe(const TEditsVoucherBPe& E);
