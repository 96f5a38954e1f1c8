#pragma once

// What the stop dialogs of a schedule's and of a trip's registry share: the choice of the stops the
// owner serves (the owner's stops below, the others above, both by route km) and the boarding place
// and options of one stop.

#include "KyDBClient.h"

#include <vector>

class DataSet;
class TFBaseListaDuplaCDS;
class TKyDataSource;
class TKyDBCheckBox;
class TKyDBEdit;
class TKyGroupBox;
class QWidget;

// The chooser's names and titles, its lists headed "Disponíveis" and "Selecionados".
void TitulosEscolhaParadas(TFBaseListaDuplaCDS& Dlg, const char* Nome, const char* Titulo, const char* Subtitulo);
// Both lists with the stop's columns (the route stop, the owner's stop, code, name and km, in that
// order), ordered by the km column, shown with one decimal.
void CriarListasParadas(TFBaseListaDuplaCDS& Dlg, const std::vector<TKyCampoMemoria>& Campos);
// The query's rows (columns as the lists') into the lists: those with the owner's stop below, the
// others above; both lists then on their first row.
void CarregarListasParadas(TFBaseListaDuplaCDS& Dlg, DataSet& Paradas);

// The boarding place and the options of one stop, as each stop-detail dialog holds them.
struct TControlesParada {
    TKyGroupBox* grpEmbarque = nullptr;
    TKyDBEdit* edtPortaoEmbarque = nullptr;
    TKyDBEdit* edtPlataformaEmbarque = nullptr;
    TKyGroupBox* grpOpcoes = nullptr;
    TKyDBCheckBox* chkTrocaMotorista = nullptr;
    TKyDBCheckBox* chkTrocaCobrador = nullptr;
    TKyDBCheckBox* chkIntervaloMotorista = nullptr;
};

// The boarding group at that height of the page and the options group below it, AlturaOpcoes high.
void MontarGruposParada(TControlesParada& C, QWidget* Pagina, int Topo, int AlturaOpcoes);
// The gate and platform in the boarding group and the driver and conductor options in the options
// group, bound to the stop's source.
void MontarControlesParada(TControlesParada& C, TKyDataSource* Fonte);
// One "Sim"/"Não" option of the stop, at that height of the options group.
TKyDBCheckBox* OpcaoParada(TKyGroupBox* Opcoes, TKyDataSource* Fonte, const char* Nome, const char* Campo,
                           const char* Texto, int Topo);
