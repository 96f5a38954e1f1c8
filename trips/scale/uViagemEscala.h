#pragma once

// "Escala de veículos, motoristas e cobradores": the trips chosen on the selection pages and, on
// the scale page, the vehicles, drivers, conductors, stretch map numbers and crew smartphone of
// the current trip, with the actions on the trip and the printed scale. One modeless instance
// from the menu; modal ones for one trip or one map number.

#include "EscalaViagem.h"
#include "uBaseAssMap.h"

#include <QList>

#include <vector>

class QCheckBox;
class QPushButton;
class QTabWidget;
class QTimer;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyZDataSet;

class TFViagemEscala : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFViagemEscala(QWidget* AOwner = nullptr);
    ~TFViagemEscala() override;

    void Preparar() override;

    // Selection ("Principal").
    TKyEdit* edtDataSaidaInicial = nullptr;
    TKyEdit* edtDataSaidaFinal = nullptr;
    TKyEdit* edtVizoViagemInicial = nullptr;
    TKyEdit* edtVizoViagemFinal = nullptr;
    QCheckBox* chkViagemDireta = nullptr;
    QCheckBox* chkViagemIntermediaria = nullptr;
    QCheckBox* chkViagemNormal = nullptr;
    QCheckBox* chkViagemExtra = nullptr;
    QCheckBox* chkViagemDeslocamento = nullptr;
    int Viagem_Id = 0;

    WizardPage* pagPoderConcedente = nullptr;
    WizardPage* pagLinha = nullptr;
    WizardPage* pagVeiculo = nullptr;
    WizardPage* pagRegiao = nullptr;
    WizardPage* pagUF = nullptr;
    WizardPage* pagLocalidade = nullptr;
    WizardPage* pagSeccionamento = nullptr;
    WizardPage* pagEscala = nullptr;

    TKyClientDataSet* cdsPoderConcedente = nullptr;
    TKyClientDataSet* cdsLinha = nullptr;
    TKyClientDataSet* cdsVeiculo = nullptr;
    TKyClientDataSet* cdsRegiaoOrigem = nullptr;
    TKyClientDataSet* cdsRegiaoDestino = nullptr;
    TKyClientDataSet* cdsUFOrigem = nullptr;
    TKyClientDataSet* cdsUFDestino = nullptr;
    TKyClientDataSet* cdsLocalidadeOrigem = nullptr;
    TKyClientDataSet* cdsLocalidadeDestino = nullptr;
    TKyClientDataSet* cdsSeccOrigem = nullptr;
    TKyClientDataSet* cdsSeccDestino = nullptr;

    // Scale ("Escala").
    TKyClientDataSet* cdsViagem = nullptr;
    TKyDataSource* dtsViagem = nullptr;
    TKyDBGrid* grdViagem = nullptr;
    QPushButton* btnAlterarVizo = nullptr;
    QPushButton* btnDigitarCarro = nullptr;
    QPushButton* btnDetalhes = nullptr;
    QPushButton* btnAtualizar = nullptr;
    QPushButton* btnImprimir = nullptr;
    QTabWidget* pgcEscala = nullptr;
    QTimer* TimerAtualizarEscala = nullptr;

    TKyZDataSet* dsViagemVeiculo = nullptr;
    TKyZDataSet* dsViagemMotorista = nullptr;
    TKyZDataSet* dsViagemCobrador = nullptr;
    TKyZDataSet* dsViagemVizo = nullptr;
    TKyZDataSet* dsViagemSmartphone = nullptr;
    TKyDataSource* dtsViagemVeiculo = nullptr;
    TKyDataSource* dtsViagemMotorista = nullptr;
    TKyDataSource* dtsViagemCobrador = nullptr;
    TKyDataSource* dtsViagemVizo = nullptr;
    TKyDataSource* dtsViagemSmartphone = nullptr;
    TKyDBGrid* grdViagemVeiculo = nullptr;
    TKyDBGrid* grdViagemMotorista = nullptr;
    TKyDBGrid* grdViagemCobrador = nullptr;
    TKyDBGrid* grdViagemVizo = nullptr;
    TKyDBGrid* grdViagemSmartphone = nullptr;

    QPushButton* btnVeiculoNovo = nullptr;
    QPushButton* btnVeiculoBaldeacao = nullptr;
    QPushButton* btnVeiculoClassificacao = nullptr;
    QPushButton* btnVeiculoCancelar = nullptr;
    QPushButton* btnVeiculoAtualizar = nullptr;
    QPushButton* btnMotoristaNovo = nullptr;
    QPushButton* btnMotoristaCancelar = nullptr;
    QPushButton* btnMotoristaAtualizar = nullptr;
    QPushButton* btnCobradorNovo = nullptr;
    QPushButton* btnCobradorExcluir = nullptr;
    QPushButton* btnCobradorAlterar = nullptr;
    QPushButton* btnCobradorCancelar = nullptr;
    QPushButton* btnCobradorAtualizar = nullptr;
    QPushButton* btnVizoNovo = nullptr;
    QPushButton* btnVizoExcluir = nullptr;
    QPushButton* btnVizoAlterar = nullptr;
    QPushButton* btnVizoAtualizar = nullptr;
    QPushButton* btnSmartphoneNovo = nullptr;
    QPushButton* btnSmartphoneExcluir = nullptr;
    QPushButton* btnSmartphoneAlterar = nullptr;
    QPushButton* btnSmartphoneAtualizar = nullptr;

    // The current trip (0: none) and its line type.
    int ViagemAtual() const;
    QString LinhaTipo() const;
    bool ViagemIntermediaria() const;
    // The trip's first and last stop (Id 0 when it has none), with the section's code and name.
    struct TParadaViagem {
        int Id = 0;
        QString Codigo, Nome;
    };
    TParadaViagem PrimeiraParada() const;
    TParadaViagem UltimaParada() const;

    escala::TFiltroEscala Filtro() const;
    void ValidarPrincipal();
    void CarregarViagens();
    // Only the active tab's dataset is opened; the others stay closed.
    void AtualizarEscala();
    void ReiniciarTimer();
    void HabilitarBotoes();

    void NovoMotorista();
    void CancelarMotorista();
    void NovoCobrador();
    void AlterarCobrador();
    void NovoVizo();
    void AlterarVizoTrecho();
    void NovoSmartphone();
    void AlterarSmartphone();
    void CancelarComMotivo(escala::TCancelavel Tipo);
    void AlterarVizoViagem();
    void Detalhes();
    void DigitarCarro();
    void Imprimir();

    // The eligibility filters for the current trip.
    QString FiltroMotorista() const;

    void FormShow() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    struct TLista;
    std::vector<TLista*> FListas;
    void CriarPaginasFiltro();
    void CriarPaginaEscala();
    void DescreverEscala();
    void RegrasEscala();
    TKyClientDataSet* CriarLista(WizardPage* Pagina, const char* Nome, const char* Titulo, int Tipo);
    void AdicionarMinha(TLista& Lista);
    void AdicionarSeccionamentos(TLista& Lista, const QString& Condicao, const SqlBinds& Binds);
    void SeccSetText(TKyZDataSet& DS, const char* CampoId, const char* CampoCodigo, const char* CampoNome,
                     const QString& Texto);
    void AtualizarContagem(const char* Coluna, const Variant& Valor);
    TKyZDataSet* DataSetDaAba(int Aba) const;
    bool FCarregando = false;
};

// The open scale (or a new one), modeless, on "Principal".
TFViagemEscala* ExibirViagemEscala();
// A modal scale of one trip departing in the period, on its scale page.
void AbrirViagemEscala(TDateTime DataSaidaInicial, TDateTime DataSaidaFinal, int Viagem_Id);
// A modal scale of the trips of the trip's map number departing on the date, on its scale page;
// refused when the trip has no map number.
void AbrirViagemEscalaVizo(int Viagem_Id, TDateTime DataSaida);
