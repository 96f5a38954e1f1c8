#pragma once

// The scope lists of a rule registry on its form: each a page with its navigator and grid over one
// table of the rule, of one of the kinds every registry picks from (lines, vehicle categories,
// schedules, trips, stretches, agencies, employees, seats). The engine describes each list's
// columns, its typed look-ups and the searches of its buttons; "Novo" of the schedules and "Nova"
// of the trips pick through the locators; a row is checked before it is posted (a stretch between
// two sections, its texts upper-cased) and inside its write under the rule's lock ("Regra" and
// "Exceção" apart, the same item twice), under the life cycle's freeze unless the list is open.
//
//   FListas = new TListasRegra(this, FCiclo);
//   FListas->MsgRegraExcecao = "Não é possível na mesma precificação ter Regra e Exceção!";
//   Linha = &FListas->Criar({.Item = TItemLista::Linha, .Tabela = "PrecificacaoLinha", ...});
// and in Preparar, after the life cycle's: FListas->Preparar().

#include "KyEventos.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <utility>
#include <vector>

class TCicloRegra;
class TFBaseAssDB;
class TKyDataSource;
class TKyDBGrid;
class TKywwDBNavigator;
class TKywwNavButton;
class TKyZDataSet;
struct TKyLayoutRow;
class WizardPage;

enum class TItemLista { Linha, Categoria, Horario, Viagem, Itinerario, Agencia, Funcionario, Poltrona };
// The list's "Regra"/"Exceção" column: none, kept at "Regra" out of sight, or shown and typed.
enum class TTipoLista { Nenhum, Oculto, Visivel };

struct TDefLista {
    TItemLista Item = TItemLista::Linha;
    const char* Tabela = nullptr;
    const char* Titulo = nullptr;
    const char* Subtitulo = nullptr;
    TTipoLista Tipo = TTipoLista::Nenhum;
    int LarguraTipo = 10;
    // A percentage per row ("Percentual") beside the item, of this width (0: none), checked between
    // 0 and 100 and cut to its decimals before the row is posted.
    int LarguraPercentual = 0;
    // One list holds either "Regra" rows or "Exceção" rows.
    bool RegraExcecao = false;
    // The same item twice in one rule refused.
    bool Duplicado = false;
    // Typed characters and the row's texts before it is posted in upper case.
    bool Maiusculas = true;
    // Under the life cycle's freeze; an open list may change on a confirmed rule.
    bool Congelada = true;
    // The agency list's column naming the section, the title of its code, and whether any section
    // is taken (else only agency-like ones).
    const char* ColunaAgencia = "Seccionamento_Id";
    const char* RotuloAgencia = "Agência";
    bool AgenciaQualquer = false;
    // The employee's typed code keeps only its digits.
    bool FuncionarioSoDigitos = true;
    // The seat list's seat held as text, typed as a whole number and kept without leading zeros
    // (so that 07 and 7 are one seat), beside the points the seat earns.
    bool PontosPoltrona = false;
    // A schedule or trip row may be stored unresolved (its id not required).
    bool ItemOpcional = false;
    // The schedule or trip joined by left joins, so that a row that names none stays in sight.
    bool JuncoesExternas = false;
    // "Novo" of the schedules and trips gives only the locator's row, and nothing when cancelled;
    // otherwise the navigator's own insert follows it.
    bool NovoSoLocalizador = false;
    // The trips' insert button reads "Nova".
    bool NovaViagem = true;
    // The grid's hint.
    const char* Dica = nullptr;
    // Columns whose width differs from the list's usual one.
    std::vector<std::pair<const char*, int>> Larguras = {};
    // The agency list's field names (<prefix>_Id, _Codigo, _Nome), the title of its name, and a
    // quantity per agency ("QuantidadeMaxima").
    const char* CampoAgencia = "Agencia";
    const char* RotuloNomeAgencia = "Nome";
    bool QuantidadeAgencia = false;
    // A changed row (not a new one), inside its write after the checks: its log.
    std::function<void(TKyZDataSet&)> AoAlterar = {};
    // The database's refusal of a duplicate key: "Registro duplicado.".
    bool ChaveDuplicada = false;
    // The list's order, over its joins' names, when not the order of its rows or items.
    const char* Ordem = nullptr;
    // The refusal of the same item twice (none: "Registro duplicado.").
    QString MsgDuplicado = {};
    // Rows of the screen's own on the page between the navigator and the grid (its buttons).
    std::function<void(std::vector<TKyLayoutRow>&)> Linhas = {};
};

class TListasRegra : public QObject {
    Q_OBJECT
public:
    TListasRegra(TFBaseAssDB* Form, TCicloRegra* Ciclo);

    // The refusal of "Regra" beside "Exceção".
    QString MsgRegraExcecao;

    struct TLista {
        TDefLista Def;
        WizardPage* Pagina = nullptr;
        TKyZDataSet* DS = nullptr;
        TKyDataSource* Fonte = nullptr;
        TKywwDBNavigator* Navegador = nullptr;
        TKyDBGrid* Grade = nullptr;
    };
    // A list's page appended to the wizard, from the form's constructor.
    TLista& Criar(const TDefLista& Def);
    std::deque<TLista>& Listas() { return FListas; }

    // Each list's columns, checks and searches, from the form's Preparar once the life cycle's ran.
    void Preparar();

    // The row of the list named again by its line, time, direction (and date).
    void ResolverHorario(TLista& L);
    void ResolverViagem(TLista& L);
    // The search of the grid's button, by its selected column.
    void BuscarNaGrade(TLista& L);

    // Buttons of an agency list's navigator that add sections in bulk or take them all out: "UF"
    // (a state's sections), "Grupo" (a CEEM's poles' or a section group's) and "Limpar". Each writes
    // in one transaction (ListasRegra.h) and the list is read again, on its first row.
    TKywwNavButton* CriarBotaoUF(TLista& L, const char* Nome, const char* Texto);
    TKywwNavButton* CriarBotaoGrupo(TLista& L, const char* Nome);
    TKywwNavButton* CriarBotaoLimpar(TLista& L, const char* Nome);
    void AdicionarSeccionamentosUF(TLista& L);
    void AdicionarSeccionamentosGrupo(TLista& L);
    void LimparSeccionamentos(TLista& L);
    // The sections of the condition added to the list; the rows added.
    int AdicionarSeccionamentos(TLista& L, const struct TCondicaoSeccionamentos& Condicao);

private:
    void Descrever(TLista& L);
    void VerificarSalvar(TLista& L);
    void VerificarGravacao(TLista& L);
    void VerificarDuplicado(TLista& L);
    const char* Guardar(const QByteArray& Texto);

    TFBaseAssDB* F;
    TCicloRegra* FCiclo;
    std::deque<TLista> FListas;
    std::deque<QByteArray> FTextos;

    TKyEventos FEventos; // the last member
};
