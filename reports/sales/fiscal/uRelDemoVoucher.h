#pragma once

// "Demonstrativo de voucher": the issuing agency, the CEEM, the state and the sale period; the
// vouchers sold with whether a ticket was issued for them, the ticket detail of the voucher and of
// that ticket, the copy and count menu and the export.

#include "KyEventos.h"
#include "RelDemoVoucher.h"
#include "uBaseAssMap.h"

#include <memory>

class TKyCheckBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyEdit;
class TKyGridComandos;
class TKywwDBNavigator;
class TKywwNavButton;
class TKyZReadOnlyQuery;

class TFRelDemoVoucher : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelDemoVoucher(QWidget* AOwner = nullptr);
    ~TFRelDemoVoucher() override;

    TKyComboEdit* edtAgenciaEmitente_Codigo = nullptr;
    TKyEdit* edtAgenciaEmitente_Nome = nullptr;
    TKyComboEdit* edtCEEMEmitente_Codigo = nullptr;
    TKyEdit* edtCEEMEmitente_Descricao = nullptr;
    TKyComboEdit* edtUF_Sigla = nullptr;
    TKyEdit* edtUF_Nome = nullptr;
    TKyEdit* edtDataRegistro_Inicial = nullptr;
    TKyEdit* edtDataRegistro_Final = nullptr;
    TKyCheckBox* chkVoucherConfigurado = nullptr;

    WizardPage* pagResultado = nullptr;
    TKywwDBNavigator* navResultado = nullptr;
    TKywwNavButton* navDetalhesVoucher = nullptr;
    TKywwNavButton* navDetalhesPassagem = nullptr;
    TKywwNavButton* navExportar = nullptr;
    TKyDBGrid* cxGrid1 = nullptr;
    TKyDBGridFooter* cxGrid1Rodape = nullptr;
    TKyGridComandos* PopupMenu = nullptr;
    std::unique_ptr<TKyZReadOnlyQuery> QResultado;

    void FormCreate() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void QResultadoAfterScroll();
    void navDetalhesVoucherClick();
    void navDetalhesPassagemClick();
    void navExportarClick();

    TParametrosRelDemoVoucher Parametros() const;

private:
    void montarResultado();
    TKyDataSource* dtsResultado = nullptr;
    TKyEventos FEventos;
};

TFRelDemoVoucher* ExibirRelDemoVoucher();
