#pragma once

// "Listagem de seccionamentos": the sections of a state, a section group or some poles of a CEEM
// with their locality, address, telephones and e-mail (ListagemAgencias.h), in a grid that copies,
// counts and exports, and "Exportar PDF" writing the printed list (A4 landscape).

#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyGridComandos;
class TKywwDBNavigator;
class TKywwNavButton;
struct TFiltroSeccionamentos;
struct TKyPaginaGrade;

class TFRelListagemAgencias : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelListagemAgencias(QWidget* AOwner = nullptr);
    ~TFRelListagemAgencias() override;

    TKyClientDataSet* cdsAgenciaEmitente = nullptr;
    TKyDataSource* dtsAgenciaEmitente = nullptr;
    TKywwDBNavigator* navAgenciaEmitente = nullptr;
    TKywwNavButton* navAgenciaEmitenteUF = nullptr;
    TKywwNavButton* navAgenciaEmitenteGrupo = nullptr;
    TKywwNavButton* navAgenciaEmitenteLimpar = nullptr;
    TKywwNavButton* navAgenciaEmitenteButton = nullptr;
    TKywwNavButton* navAgenciaEmitenteButton1 = nullptr;
    TKyDBGrid* cxAgencias = nullptr;
    TKyDBGridFooter* Rodape = nullptr;
    TKyGridComandos* popVoucher = nullptr;

    void FormCreate() override;
    void Preparar() override;
    void navAgenciaEmitenteUFClick();
    void navAgenciaEmitenteGrupoClick();
    void navAgenciaEmitenteLimparClick();
    void navAgenciaEmitenteButtonClick();
    void navAgenciaEmitenteButton1Click();
    // The list afresh from the filter with its group mark; the grid detached meanwhile and shown
    // again when rows came.
    void Listar(const TFiltroSeccionamentos& Filtro, int Grupo_Id);
    // The printed list's page: A4 landscape, margins 12.7 mm, "Listagem de Agências".
    static TKyPaginaGrade PaginaPdf();
};

TFRelListagemAgencias* ExibirRelListagemAgencias();
