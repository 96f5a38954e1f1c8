#pragma once

// The agency selection page of the agency statements ("Agências"): the list cdsAgenciaEmitente
// of the agencies a statement covers, built one at a time (a search, or a code typed in the grid),
// by state, by section group or by some poles of a CEEM, each agency once, kept in memory while
// the form is open. A statement builds it into its wizard and reads Ids() when it loads:
//   FAgencias = std::make_unique<TPaginaAgencias>(this);           // after pagMestre
//   FAgencias->pagAgencias ...                                    // the page, for the page flow
//   const QList<int> ids = FAgencias->Ids();                       // a pending row saved first
// The typed code and the search keep to the user's sectors unless he holds actNaoRestringirSetor.

#include "KyEventos.h"

#include <QList>
#include <QObject>
#include <QString>

class Field;
class TFBaseAss;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKywwDBNavigator;
class TKywwNavButton;
class WizardPage;
struct TFiltroSeccionamentos;

class TPaginaAgencias : public QObject {
    Q_OBJECT
public:
    // Appends the page to the form's wizard; Subtitulo when the statement words it otherwise.
    explicit TPaginaAgencias(TFBaseAss* Form,
                             const char* Subtitulo = "Informe os grupos de agências e clique em Avançar.");

    WizardPage* pagAgencias = nullptr;
    TKyClientDataSet* cdsAgenciaEmitente = nullptr;
    TKyDataSource* dtsAgenciaEmitente = nullptr;
    TKywwDBNavigator* navAgenciaEmitente = nullptr;
    TKywwNavButton* navAgenciaEmitenteNova = nullptr;
    TKywwNavButton* navAgenciaEmitenteUF = nullptr;
    TKywwNavButton* navAgenciaEmitenteGrupo = nullptr;
    TKywwNavButton* navAgenciaEmitenteLimpar = nullptr;
    TKyDBGrid* grdAgenciaEmitente = nullptr;

    // The ids listed, a row being added or changed saved first (its errors reach the caller).
    QList<int> Ids();

    // The section search ("Localizar agência") into a new row or the current one.
    void LocalizarAgencia(bool Nova);
    void BuscarSeccionamento(bool Nova, const QString& Filtro, const QString& Titulo);
    // Every section of the filter not listed yet, with the group; the list's order, position and
    // screen updates come back also on error. Returns how many were added.
    int AdicionarAgencias(const TFiltroSeccionamentos& Filtro, int Grupo_Id);
    void AdicionarUF();
    void AdicionarGrupoSeccionamento();
    void AdicionarGrupoCEEM();
    // "Grupo": the kind of group first, then its search.
    void AdicionarGrupo();
    // "Limpar": "Deseja excluir todos registros?".
    void Limpar();
    // The code typed in the grid: the row of the section with that code (zero-filled to 4), or
    // the message with the code, the cell unchanged.
    void AgenciaCodigoSetText(Field& Campo, const QString& Texto);
    void PreencherAgencia(Field& Campo, const QString& Texto, const QString& Mensagem);

private:
    void LocalizarNova();

    TKyEventos FEventos;
};
