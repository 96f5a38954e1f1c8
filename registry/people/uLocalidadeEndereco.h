#pragma once

// The districts and the streets of a locality, each over a row of the shared name lists (Bairro,
// Logradouro) that every locality draws on, with their alternative names, the postcode ranges of
// a district and the house-number stretches of a street.

#include "uBaseAssDBMap.h"

#include <memory>

class TKyDBEdit;
class TKyDBGrid;
class TKyDataSource;
class TKyZReadOnlyQuery;

// ---- The shared name lists

enum class TListaNomes { Bairro, Logradouro };

// Gives the Id of the row of the list named Nome (compared as the column's collation compares),
// inserting it, upper-cased, when there is none; the abbreviated name goes only into a new
// district name. Runs in the caller's transaction when one is open, so a later failure takes the
// new row back with the caller's. A name another workstation inserts meanwhile is found through
// the list's unique index: the refused insert reads the committed row and gives its Id.
// The statements are kept for the object's life, for callers that name many rows.
class TNomesCompartilhados {
public:
    TNomesCompartilhados(SqlConnection& Conexao, TListaNomes Lista);
    ~TNomesCompartilhados();
    TNomesCompartilhados(const TNomesCompartilhados&) = delete;
    TNomesCompartilhados& operator=(const TNomesCompartilhados&) = delete;

    // An empty name raises.
    int EncontrarOuCriar(const QString& Nome, const Variant& NomeAbreviado = Variant());

private:
    SqlConnection& m_conexao;
    TListaNomes m_lista;
    std::unique_ptr<TKyZReadOnlyQuery> m_buscar;
    std::unique_ptr<TKyZReadOnlyQuery> m_buscarTravado;
    std::unique_ptr<TKyZReadOnlyQuery> m_inserir;
};

// One name at a time.
int EncontrarOuCriarNome(SqlConnection& Conexao, TListaNomes Lista, const QString& Nome,
                         const Variant& NomeAbreviado = Variant());

// ---- Districts of a locality

class TFLocalidadeBairro : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFLocalidadeBairro(QWidget* AOwner = nullptr);

    void Preparar() override;

    void navMestreLocalizarClick();
    void edtLocalidade_IdButtonClick();
    void edtBairro_NomeButtonClick();
    void grdNomesEditButtonClick();
    // "Nome abreviado" is the shared row's: it is typed only for a name not in the list yet.
    void AtualizarNomeAbreviado();

    WizardPage* pagNomes = nullptr;
    WizardPage* pagCEP = nullptr;
    TKyZDataSet* dsNomes = nullptr;
    TKyDataSource* dtsNomes = nullptr;
    TKyZDataSet* dsCEP = nullptr;
    TKyDataSource* dtsCEP = nullptr;
    TKyDBEdit* edtBairro_NomeAbreviado = nullptr;
    TKyDBGrid* grdNomes = nullptr;
    TKyDBGrid* grdCEP = nullptr;

protected:
    void FormCreate() override;
};

// ---- Streets of a locality

class TFLocalidadeLogradouro : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFLocalidadeLogradouro(QWidget* AOwner = nullptr);

    void Preparar() override;

    void navMestreLocalizarClick();
    void edtLocalidade_IdButtonClick();
    void edtLogradouro_NomeButtonClick();
    void edtBairroInicialButtonClick();
    void edtBairroFinalButtonClick();
    void edtTipoLogradouro_IdButtonClick();
    void grdNomesEditButtonClick();

    WizardPage* pagNome = nullptr;
    WizardPage* pagSeccao = nullptr;
    TKyZDataSet* dsNomes = nullptr;
    TKyDataSource* dtsNomes = nullptr;
    TKyZDataSet* dsSeccao = nullptr;
    TKyDataSource* dtsSeccao = nullptr;
    TKyDBGrid* grdNomes = nullptr;
    TKyDBGrid* grdSeccao = nullptr;

protected:
    void FormCreate() override;

private:
    // The districts are of the record's locality: another locality leaves neither.
    void LimparBairros();
    void BuscarBairro(const QString& campoId, const QString& campoNome);
};

TFLocalidadeBairro* ExibirLocalidadeBairro();
TFLocalidadeLogradouro* ExibirLocalidadeLogradouro();

// Registers the openers of the district and street screens by their names.
void RegistrarEnderecosLocalidade();
