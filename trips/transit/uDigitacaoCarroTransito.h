#pragma once

// "Digitar carro em trânsito": an agent records, for one stop of a running trip, when the vehicle
// arrived and left, the passengers and who answers for the entry, checked against the planned
// times, the neighbouring stops' entries and the crew and vehicle scale. One modeless form from
// the menu; other screens open it modally on a map number.

#include "CarroTransito.h"
#include "uBaseAssMap.h"

class QCheckBox;
class QGroupBox;
class TKyComboEdit;
class TKyEdit;

class TFDigitacaoCarroTransito : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFDigitacaoCarroTransito(QWidget* AOwner = nullptr);

    // Page 1.
    TKyComboEdit* edtViagem_VizoViagem = nullptr;
    TKyEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Tipo = nullptr;
    TKyEdit* edtViagem_DataSaida = nullptr;
    TKyEdit* edtViagem_HoraSaida = nullptr;
    TKyEdit* edtViagem_Intermediaria = nullptr;
    TKyEdit* edtViagem_Descricao = nullptr;
    TKyEdit* edtEmpresa = nullptr;
    TKyEdit* edtCategoria = nullptr;
    TKyComboEdit* edtSeccionamento_Codigo = nullptr;
    TKyEdit* edtSeccionamento_Nome = nullptr;
    // Page 2.
    WizardPage* pagChegadaSaida = nullptr;
    TKyEdit* edtMotoristaChegada = nullptr;
    TKyEdit* edtCobradorChegada = nullptr;
    TKyEdit* edtVeiculoChegada = nullptr;
    TKyEdit* edtPlacaChegada = nullptr;
    TKyEdit* edtDataChegada = nullptr;
    TKyEdit* edtHoraChegada = nullptr;
    TKyEdit* edtMotoristaSaida = nullptr;
    TKyEdit* edtCobradorSaida = nullptr;
    TKyEdit* edtVeiculoSaida = nullptr;
    TKyEdit* edtPlacaSaida = nullptr;
    TKyEdit* edtDataSaida = nullptr;
    TKyEdit* edtHoraSaida = nullptr;
    QCheckBox* ckbImportado = nullptr;
    // Page 3.
    WizardPage* pagDadosAdicionais = nullptr;
    TKyEdit* edtProximaParada = nullptr;
    TKyComboEdit* edtResponsavel1_Codigo = nullptr;
    TKyEdit* edtResponsavel1_Nome = nullptr;
    TKyComboEdit* edtResponsavel2_Codigo = nullptr;
    TKyEdit* edtResponsavel2_Nome = nullptr;
    TKyEdit* edtObs = nullptr;
    TKyComboEdit* edtCarroTransitoMotivo_Id = nullptr;
    TKyEdit* edtCarroTransitoMotivo_Descricao = nullptr;
    TKyEdit* edtMotivoAtraso = nullptr;
    QGroupBox* grpPassageiros = nullptr;
    TKyEdit* edtPassChegada = nullptr;
    TKyEdit* edtPassDesembarque = nullptr;
    TKyEdit* edtPassEmbarque = nullptr;
    TKyEdit* edtPassSaida = nullptr;

    int FViagem_Id = 0;
    int FViagemItem_Id = 0;
    int FViagemItem_TempoTotal = 0;
    bool FViagemItem_Primeiro = false;
    bool FViagemItem_Ultimo = false;
    // Only parcel-line trips are offered by the map number.
    bool FHorarioEncomenda = false;

    // Clears the three pages and presets the session's section.
    void Limpar();
    void edtViagem_VizoViagemValidate();
    void CalcularDesembarque();

    // The checks and loads of leaving pages 1 and 2, and the Finish; each raises its refusal.
    void SairPrincipal();
    void SairChegadaSaida();
    void EntrarDadosAdicionais();
    void Concluir();

    void FormShow() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void AssistenteActivePageChanged() override;
    void closeEvent(QCloseEvent* Event) override;

private:
    TParadaTransito FParada;
    bool FTemParada = false;
    bool FLimpando = false;

    QString LinhaTipo() const;
    void VerificarViagemSeccionamento();
    void VerificarPendente();
    void VerificarRelogio();
    void VerificarVizinhos();
    void VerificarResponsaveis();
    void VerificarAtraso();
    void VerificarPassageiros();
    bool Encomenda() const;
    bool Rodoviario() const;
    bool Intermediaria() const;
};

// The single modeless form, on its first page.
TFDigitacaoCarroTransito* ExibirDigitacaoCarroTransito();
// Modal on the trip of a map number, at the session's section; parcel-line trips only when asked.
void AbrirDigitacaoCarroTransito(int VizoViagem, bool SomenteEncomenda);
// The same at the section given (code and name) instead of the session's.
void AbrirDigitacaoCarroTransito(int VizoViagem, bool SomenteEncomenda, const QString& Seccionamento_Codigo,
                                 const QString& Seccionamento_Nome);
// The entry screens may be opened by the user: their menu item is visible and enabled.
bool DigitacaoCarroTransitoPermitida();
