#pragma once

// The sale-restriction wizard: a stretch of the owner's route (a first and a last stop) and what
// is forbidden at each end give the list of itineraries inside it; the marked ones become
// restrictions of the registry that opened the wizard, one row each, written through that
// registry's own restriction dataset (so its checks and audit apply). The owner is a trip or a
// schedule; the variants say which.

#include "uBaseAssMap.h"
#include "uRegistros.h"

class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyZDataSet;
class TKywwDBNavigator;
class TKywwNavButton;
struct TKyCampoMemoria;

// What the wizard needs of the registry that opens it: the owner's id (the trip or schedule of its
// current master row), the restriction dataset the rows go into, and whether the owner is
// confirmed.
struct TDonoRestricao {
    int Id = 0;
    TKyZDataSet* Restricao = nullptr;
    bool Confirmado = false;
};

class TFBaseHorarioRestricao : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFBaseHorarioRestricao(QWidget* AOwner = nullptr);

    void Preparar() override;

    TDonoRestricao Dono;

    TKyComboEdit* edtSeccInicial_Codigo = nullptr;
    TKyEdit* edtSeccInicial_Nome = nullptr;
    TKyComboEdit* edtSeccFinal_Codigo = nullptr;
    TKyEdit* edtSeccFinal_Nome = nullptr;
    TKyComboBox* cbxTipoInicial = nullptr;
    TKyComboBox* cbxTipoFinal = nullptr;
    WizardPage* pagRestricao = nullptr;
    TKyDBGrid* grdItinerario = nullptr;
    TKywwDBNavigator* navItinerario = nullptr;
    TKywwNavButton* navItinerarioAtualizar = nullptr;
    TKywwNavButton* navItinerarioTodas = nullptr;
    TKywwNavButton* navItinerarioNenhuma = nullptr;
    TKyClientDataSet* cdsItinerario = nullptr;
    TKyDataSource* dtsItinerario = nullptr;

    // The name of the section of that code when it is a stop of the owner, else empty.
    virtual QString BuscarNomeSeccionamento(const QString& Codigo) = 0;
    // The section search over the owner's stops; true with Dados filled when one was chosen.
    virtual bool LocalizarSeccionamento(TSeccionamento& Dados) = 0;
    // The list rebuilt from the parameters.
    virtual void CarregarItinerarios() = 0;
    // The list's fields: the nine common ones here, each variant adding its own.
    virtual void CriarCamposItinerario(std::vector<TKyCampoMemoria>& Campos);

    // Both sections and the types, in the order the user is told about them.
    void ValidarParametros();
    void MarcarTodos(bool Marcado);
    int QuantidadeMarcada();
    // "Concluir": at least one marked row, then the rows written into the owner's dataset.
    void Concluir();

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

protected:
    // The list from the owner's stops in the view (its owner key column named), as both variants
    // build it.
    void CarregarDe(const char* Visao, const char* Chave);
    // The section's name among the owner's stops in the table of stops (its owner key column named).
    QString NomeParada(const char* Tabela, const char* Chave, const QString& Codigo);
    // Writes the marked rows: each found on its four-field key is updated in the variant's columns,
    // any other appended with the registry's defaults; one post (one transaction) per row.
    virtual void Gravar();
    // The columns the variant gives each row (its end, or its duration).
    virtual QStringList ColunasVariante() const = 0;
    // Every marked row gets the values of the columns.
    void AtribuirMarcados(const std::vector<std::pair<QString, Variant>>& Valores);

private:
    void SeccValidate(TKyComboEdit* Codigo, TKyEdit* Nome);
    void SeccButtonClick(TKyComboEdit* Codigo, TKyEdit* Nome);

    bool FCarregando = false;
};
