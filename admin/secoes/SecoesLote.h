#pragma once

// Sections added to a list in one go: the sections of a state, of some poles of a commercial cell
// or of a section group, into a parameter's section list, a section group or a version's list. The list's owner row is
// locked, the sections it lacks are inserted by set-based statements in blocks, each block with its audit rows in the
// shape a post writes them, and all of it is one transaction: a cancel or an error between blocks leaves the list as it
// was.

#include "SeccionamentosFiltro.h"
#include "SqlConnection.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A list of sections hanging from an owner row.
struct TListaSecoes {
    QString Tabela;        // the list's table (ParametroSeccionamento, GrupoSeccionamentoItem)
    QString ColunaDono;    // its column naming the owner (Parametro_Id, GrupoSeccionamento_Id)
    QString TabelaDono;    // the owner's table, whose row is locked (Parametro, GrupoSeccionamento)
    QStringList Auditados; // the list's audited columns among ColunaDono and Seccionamento_Id
};

// The parameter's section list, the group's sections and the sections a version goes to.
const TListaSecoes& ListaSecoesParametro();
const TListaSecoes& ListaSecoesGrupo();
const TListaSecoes& ListaSecoesVersao();

struct TResultadoSecoes {
    int Selecionadas = 0; // sections the selection holds
    int Incluidas = 0;    // of them, those added now
};

// Sections per block: between blocks Progresso runs (done so far, to do), which may raise to stop.
inline constexpr int BlocoSecoes = 500;

// The section search of a list's code cell (no sector restriction): on a pick the row goes into
// edit and takes the section's id, code and name in the fields named; false when cancelled.
class TKyZDataSet;
bool EscolherSecao(TKyZDataSet& Lista, const QString& CampoId, const QString& CampoCodigo, const QString& CampoNome);

TResultadoSecoes AdicionarSecoes(SqlConnection& Conexao, const TListaSecoes& Lista, int Dono_Id,
                                 const TFiltroSeccionamentos& Selecao,
                                 const std::function<void(int Feitas, int Total)>& Progresso = {});
