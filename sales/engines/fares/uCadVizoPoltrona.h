#pragma once

// Seat maps: the map, its seats placed on two decks of 20 rows by four columns (edited in two
// working copies, one record per row, and written as a whole), the seats blocked when schedules
// are opened "em X", the vehicle type that applies from a seat number on, and the named groups of
// seats. A stored seat outside the decks' grid stands in no cell and is kept by a save.

#include "KyEventos.h"
#include "uBaseAssDBMap.h"

#include <QSet>

class Field;
class TDBGrid;
class TKyClientDataSet;
class TKyDBGrid;
class QTabWidget;
struct TGridCell;
struct TGridDrawState;

class TFCadVizoPoltrona : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadVizoPoltrona(QWidget* AOwner = nullptr);

    static constexpr int LinhasAndar = 20;
    static constexpr int ColunasAndar = 4;

    void Preparar() override;
    // The base's rule; "Poltronas" and "Tipo veículo" only while the master has a row.
    void HabilitarPaginas() override;
    // Leaving "Poltronas" saves the decks without asking; entering a page of the decks loads them.
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    // The base's question, then the one of unsaved decks while "Poltronas" is active.
    void FormCloseQuery(bool& CanClose) override;

    TKyDBGrid* grdMestre = nullptr;
    WizardPage* pagPoltronas = nullptr;
    WizardPage* pagBloqueadas = nullptr;
    WizardPage* pagTipoVeiculo = nullptr;
    WizardPage* pagTipoPoltrona = nullptr;

    TKyZDataSet* dsPoltrona = nullptr;
    TKyDataSource* dtsPoltrona = nullptr;
    TKyZDataSet* dsTipoVeiculo = nullptr;
    TKyDataSource* dtsTipoVeiculo = nullptr;
    TKyZDataSet* dsTipoPoltrona = nullptr;
    TKyDataSource* dtsTipoPoltrona = nullptr;
    TKyZDataSet* dsTipoPoltronaNumero = nullptr;
    TKyDataSource* dtsTipoPoltronaNumero = nullptr;
    TKyClientDataSet* cdsAndar1 = nullptr;
    TKyClientDataSet* cdsAndar2 = nullptr;
    TKyDataSource* dtsAndar1 = nullptr;
    TKyDataSource* dtsAndar2 = nullptr;

    QTabWidget* pgcPoltrona = nullptr;
    QTabWidget* pgcBloqueada = nullptr;
    QTabWidget* pgcTipoPoltrona = nullptr;
    TKyDBGrid* grdPoltrona1 = nullptr;
    TKyDBGrid* grdPoltrona2 = nullptr;
    TKyDBGrid* grdBloqueada1 = nullptr;
    TKyDBGrid* grdBloqueada2 = nullptr;
    TKyDBGrid* grdTipoVeiculo = nullptr;
    TKyDBGrid* grdTipoPoltrona = nullptr;
    TKyDBGrid* grdTipoPoltrona1 = nullptr;
    TKyDBGrid* grdTipoPoltrona2 = nullptr;
    TKywwNavButton* navPoltronaSalvar = nullptr;
    TKywwNavButton* navPoltronaCancelar = nullptr;
    TKywwNavButton* navPoltronaAtualizar = nullptr;

    // The deck of that number (1 or 2).
    TKyClientDataSet* Andar(int Numero) const;
    // The map's stored seats into the decks (those of rows 1 to 20 and columns 1 to 4).
    void CarregarAndares();
    // The decks written as a whole in one transaction: a stored seat whose number stands in no cell
    // and that the decks could show is deleted; a failure keeps the decks as the user left them.
    void SalvarAndares();
    // The decks hold changes not yet saved ("Salvar" enabled).
    bool AndaresAlterados() const;
    // "Deseja salvar as alterações?" over unsaved decks: Yes saves, No goes on, Cancel raises the
    // silent abort.
    void VerificarSalvarAndares();
    // The seat of that number blocked, or no longer blocked, when schedules are opened "em X".
    void AlternarBloqueio(int Poltrona);
    // The seat of that number put into the current seat group, or taken out of it.
    void AlternarPoltronaTipo(int Poltrona);
    // The seat shown in a cell of a deck's grid (0 when the cell is empty).
    int PoltronaDaCelula(TDBGrid& Grade) const;

protected:
    void FormCreate() override;

private:
    void construirPaginas();
    void prepararMestre();
    void prepararPoltronas();
    void prepararTipoVeiculo();
    void prepararTipoPoltrona();
    void criarAndares();
    void colunaSetText(Field& Campo, const QString& Texto);
    void retirarPoltrona(int Numero, const Field& Dono);
    void tipoPoltronaSetText(Field& Campo, const QString& Texto);
    void lerBloqueadas();
    void marcarAlterado(bool Alterado);
    void repintarAndares();
    void desenharPoltrona(TDBGrid& Grade, TGridCell& Celula, TGridDrawState Estado, bool Destacada);
    bool noGrupo(int Poltrona);
    void grdTipoVeiculoEditButtonClick();
    void navPoltronaCancelarClick();
    void navPoltronaAtualizarClick();

    // The seats stored as blocked, read with the decks and after each change.
    QSet<int> FBloqueadas;

    TKyEventos FEventos; // the last member
};

TFCadVizoPoltrona* ExibirCadVizoPoltrona();
