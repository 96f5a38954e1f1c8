#pragma once

// "Validação de pagamento - Televenda": the card and its holder typed for a tele-sale paid by card
// over the telephone. The holder's data are checked and saved into the person registry, then the
// course of TValidacaoPagamento decides between the anti-fraud analysis, the card-terminal program
// and a refusal.
//
// The card (brand, number, security code, expiry) lives only in the dialog's in-memory buffer and in
// its edits; both are overwritten and emptied when the dialog closes, as is the last attempt's copy.
//
//     if (ExecutarValidacaoPagamento(Alp_Id, Cliente_Id)) ... // the card-terminal program ran

#include "AnaliseAntifraude.h"
#include "uBaseDlg.h"

#include <memory>
#include <optional>

class TKyButton;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBCheckBox;
class TKyDBComboBox;
class TKyDBComboEdit;
class TKyDBEdit;
class TKyZDataSet;
class TKywwDBDateTimePicker;

class TFValidarPagamentoTelevenda : public TFBaseDlg {
    Q_OBJECT
public:
    inline static const QString SCampoEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
    inline static const QString SOutroTitular = QStringLiteral("Deseja realmente localizar outro titular do cartão?");
    inline static const QString SCelularOuTelefone = QStringLiteral("Celular ou Telefone");

    explicit TFValidarPagamentoTelevenda(QWidget* AOwner = nullptr);
    ~TFValidarPagamentoTelevenda() override;

    // The card buffer (in memory only) and the box "O cliente é o titular do cartão".
    TKyClientDataSet* cdsCartao = nullptr;
    TKyDataSource* dtsCartao = nullptr;
    // The holder (Pessoa) and the four rows that follow it by Pessoa_Id.
    TKyZDataSet* dsMestre = nullptr;
    TKyZDataSet* dsFisica = nullptr;
    TKyZDataSet* dsJuridica = nullptr;
    TKyZDataSet* dsEndRes = nullptr;
    TKyZDataSet* dsEndCom = nullptr;
    TKyDataSource* dtsMestre = nullptr;
    TKyDataSource* dtsFisica = nullptr;
    TKyDataSource* dtsJuridica = nullptr;
    TKyDataSource* dtsEndRes = nullptr;
    TKyDataSource* dtsEndCom = nullptr;

    TKyDBComboBox* edtAutorizadora = nullptr;
    TKyDBEdit* edtNumCartao = nullptr;
    TKyDBEdit* edtCVV = nullptr;
    TKyDBEdit* edtDataVencimento = nullptr;
    TKyDBCheckBox* chkClienteTitular = nullptr;
    TKyDBEdit* edtNomeTitular = nullptr;
    TKyDBEdit* edtDoc = nullptr;
    TKywwDBDateTimePicker* edtDataNascimento = nullptr;
    TKyDBEdit* edtCelular = nullptr;
    TKyDBEdit* edtTelefone = nullptr;
    TKyDBComboEdit* edtLocalidade_Id = nullptr;
    TKyDBEdit* edtLocalidade_Nome = nullptr;
    TKyDBEdit* edtUf_Sigla = nullptr;
    TKyDBEdit* edtPais_Nome = nullptr;
    TKyDBEdit* edtLogradouro_Nome = nullptr;
    TKyDBEdit* edtBairro_Nome = nullptr;
    TKyDBEdit* edtCEP = nullptr;
    TKyDBEdit* edtNumero = nullptr;
    TKyButton* btnEscolherOutroEnd = nullptr;
    TKyButton* btnInserirNovoEndereco = nullptr;

    // Given before Preparar.
    int Alp_Id = 0;
    int Cliente_Id = 0;

    // The datasets described and the client loaded as the holder.
    void Preparar() override;
    // The course of the validation (its card-terminal hand-off may be replaced by tests).
    TValidacaoPagamento& Validacao() { return *FValidacao; }
    // The card-terminal program ran: the dialog closes, also after an error.
    bool TEFExecutado() const { return FValidacao && FValidacao->TEFExecutado(); }

    // The address dataset of the holder's type.
    TKyZDataSet* DataSet() const;
    // Binds the document, birth date and address edits to the rows of the holder's type, closes
    // the other type's and opens these.
    void ConfigurarTipoPessoa();

    // "NumeroCartao" and "DataVencimento" checked; any other name does nothing.
    void ValidarCampo(const QString& Valor, const QString& Campo);
    // The check digit ("Número de Cartão inválido." on the number) and the brand it names.
    void ValidarCartao(const QString& Numero);
    // Everything "&Concluir" needs, in order; the first failure is raised on its control.
    void ValidarDados();

    void edtNumCartaoExit();
    void edtDataVencimentoExit();
    void edtCVVValidate();
    void edtDocExit();
    void edtCelularExit();
    void edtTelefoneExit();
    void chkClienteTitularClick();
    void edtLocalidade_IdButtonClick();
    void btnEscolherOutroEndClick();
    void btnInserirNovoEnderecoClick();
    void AssistenteFinishButtonClick();

    // The card's texts overwritten and emptied in the edits, the buffer and the last attempt.
    void LimparCartao();

    void FormClose(TCloseAction& Action) override;

private:
    // The holder's row filtered on the person, the edits rebound and the rows opened.
    void CarregarTitular(const QString& Filtro);
    // "&Concluir" after its checks: the posts, then the course of the validation.
    void Concluir();
    void dsMestreAfterOpen();
    // The mobile and land-line checks: an invalid number is cleared from the holder row, and
    // with Avisar its message raised on its edit. True when the number is valid.
    bool ValidarCelular(bool Avisar);
    bool ValidarTelefone(bool Avisar);
    // The document's digits checked and shown formatted.
    void ValidarDocumento(bool Focar);
    // The box shows whether the holder is the client, without running its handler.
    void MarcarClienteTitular();
    TCartaoAnalise Cartao() const;
    TTitularAnalise Titular() const;
    QString Texto(const TKyZDataSet* DataSet, const char* Campo) const;

    std::unique_ptr<TValidacaoPagamento> FValidacao;
    // The holder of the last analysis, so that another holder or other data send a new one.
    std::optional<TTitularAnalise> FUltimoTitular;
    // The telephone sent: the mobile number's digits when valid, else the land line's.
    QString FTelefone;
};

// The whole validation of one tele-sale paid by card; Cliente_Id is the tele-sale's client. With
// the analysis off ("AntifraudeTelevenda") or the client exempt (IgnorarAntifraude) the card-terminal
// program runs at once; otherwise the dialog shows until the program ran or the user closed it.
// True when the card-terminal program ran; whether the payment went through is read from the rows
// it leaves. An error before the dialog shows (a parameter not configured) reaches the caller.
bool ExecutarValidacaoPagamento(int Alp_Id, int Cliente_Id);
