#pragma once

// "Demonstrativo de vendas de passagens": the legacy tickets sold in a period, per issuing agency
// or per day, with the rows the accounting wants apart and the TOTAL, printed as text. Both
// versions are this form: version 2 (sales from 08/09/2021 on, with the transport company, the
// agent list, the refund penalty and the insurance rows) and version 1 (sales up to 07/09/2021),
// which differ by the options of the statement (DemoVendaPas.h) and by the controls they show.

#include "DemoVendaPas.h"
#include "uBaseDemoVendaPas.h"

class TKyCheckBox;
class TKyRadioGroup;

class TFDemoVendaPasComum : public TFBaseDemoVendaPas {
    Q_OBJECT
public:
    TFDemoVendaPasComum(TVersaoDemoVenda Versao, QWidget* AOwner);
    ~TFDemoVendaPasComum() override;

    TKyComboEdit* edtEmpresaTransportadora_codigo = nullptr;
    TKyEdit* edtEmpresaTransportadora_Nome = nullptr;
    TKyComboEdit* edtTipoBilhete_Codigo = nullptr;
    TKyEdit* edtTipoBilhete_Descricao = nullptr;
    TKyRadioGroup* rgbTipoFiltro = nullptr;
    TKyCheckBox* chkConsiderarTaxaEmbarque = nullptr;
    TKyCheckBox* chkConsiderarPedagio = nullptr;
    TKyCheckBox* chkConsiderarDevolucoes = nullptr;
    TKyCheckBox* chkConsiderarDescontos = nullptr;
    TKyCheckBox* chkConsiderarTaxaServico = nullptr;
    TKyCheckBox* chkTotalizarRequisitada = nullptr;
    TKyCheckBox* chkTotalizarCobrador = nullptr;
    TKyCheckBox* chkTotalizarECF = nullptr;
    TKyCheckBox* chkTotalizarALPs = nullptr;
    TKyCheckBox* chkTotalizarOutros = nullptr;
    TKyCheckBox* chkTotalizarDevolvidas = nullptr;
    TKyCheckBox* chkTotalizarInternacional = nullptr;
    TKyCheckBox* chkTotalizarPorAgencia = nullptr;

    void FormCreate() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void CriarCamposDemo() override;

    // The page's own checks, in their order, with the version's date limit.
    void VerificarParametros();
    // The parameters of the page and the lists.
    TParametrosDemoVenda Parametros() const;
    // The statement into cdsDemo (emptied first), the grid detached meanwhile.
    void CalcularDemonstrativo();
    void rgbTipoFiltroClick();
    void navDemoImprimirClick();
    // The tickets behind the current row in the details dialog.
    void navListagemPorPassagemClick();
    // The period by agency and payment method in the details dialog.
    void navResumoPorFormaDePagamentoClick();
    void navItemButtonClick() { navListagemPorPassagemClick(); }
    void navResumoClick() { navResumoPorFormaDePagamentoClick(); }
    // Version 2's buttons, and version 1's under its own names.
    TKywwNavButton* navListagemPorPassagem = nullptr;
    TKywwNavButton* navResumoPorFormaDePagamento = nullptr;
    TKywwNavButton* navItemButton = nullptr;
    TKywwNavButton* navResumo = nullptr;
    // The print job of the rows shown, finished (the preview shows it).
    void Imprimir();

    // The agent list: the kind of user, then the agent search; a code typed in the grid.
    void navAgenteEmitenteNovoClick();
    void navAgenteEmitenteLimparClick();
    void CodigoZVDSetText(const QString& Texto);

    TVersaoDemoVenda Versao() const { return FVersao; }

private:
    bool direito(const char* Acao) const;
    // The current row, and whether it is to be kept to its agency (asked on an agency row).
    bool linhaAtual(const TParametrosDemoVenda& P, TLinhaSelecionada& Linha, bool& SoAgencia);
    TVersaoDemoVenda FVersao;
    bool FMostrarValores = false;
};

class TFDemoVendaPas2 : public TFDemoVendaPasComum {
    Q_OBJECT
public:
    explicit TFDemoVendaPas2(QWidget* AOwner = nullptr);
};

class TFDemoVendaPas : public TFDemoVendaPasComum {
    Q_OBJECT
public:
    explicit TFDemoVendaPas(QWidget* AOwner = nullptr);
};

TFDemoVendaPas2* ExibirDemoVendaPas2();
TFDemoVendaPas* ExibirDemoVendaPas();
// The sales statements' openers and the details dialog, registered at start.
void RegistrarDemonstrativosVenda();
