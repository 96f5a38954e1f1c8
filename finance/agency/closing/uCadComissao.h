#pragma once

// "Comissão": the commission rules of a company, with the agencies they serve and their values per
// seasonal period and ticket type and per period and service, edited while pending, confirmed
// (F9) with the user's password and opened again with "Voltar pendente".

#include "KyEventos.h"
#include "uBaseAssDBMap.h"

#include <deque>

class TCicloRegra;
class TKyDBCheckBox;
class TKyDBComboBox;
class TKyDBComboEdit;
class TKyDBEdit;
class TKyDBGrid;
class TKywwDBNavigator;
struct TUnicidadeComissao;

class TFCadComissao : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadComissao(QWidget* AOwner = nullptr);
    void Preparar() override;
    void VerificarAlterar() override;
    TCicloRegra* Ciclo() const { return FCiclo; }
    int RegraAtual() const;
    void navMestreLocalizarClick();
    void edtEmpresa_CodigoButtonClick();
    // "UF", "Grupo" and "Limpar" of the agencies' page.
    void AdicionarAgenciasPorUF();
    void AdicionarAgenciasGrupo();
    void LimparAgencias();

    TKyDBEdit* edtId = nullptr;
    TKyDBEdit* edtDescricao = nullptr;
    TKyDBEdit* edtConfirmado = nullptr;
    TKyDBComboEdit* edtEmpresa_Codigo = nullptr;
    TKyDBEdit* edtEmpresa_NomeUsual = nullptr;
    TKyDBComboBox* cbxCalcularSobreTarifaOuTotal = nullptr;
    TKyDBCheckBox* ckbCalcularDeduzindoICMS = nullptr;
    TKyDBCheckBox* ckbCalcularSobreSubstituicao = nullptr;

    struct TLista {
        WizardPage* Pagina = nullptr;
        TKyZDataSet* DS = nullptr;
        TKyDataSource* Fonte = nullptr;
        TKywwDBNavigator* Navegador = nullptr;
        TKyDBGrid* Grade = nullptr;
    };
    TLista Agencia, Passagem, Servico;

protected:
    void FormCreate() override;

private:
    TLista CriarLista(const char* Tabela, const char* Titulo, const char* Subtitulo, bool Secoes);
    void PrepararListas();
    void grdEditButtonClick(TLista& L);
    void adicionarPorFiltro(const struct TFiltroSeccionamentos& Filtro);

    TCicloRegra* FCiclo = nullptr;
    TDateTime FAbertura;
    std::deque<QByteArray> FNomes;
    TKyEventos FEventosComissao; // the last member
};

TFCadComissao* ExibirCadComissao();
