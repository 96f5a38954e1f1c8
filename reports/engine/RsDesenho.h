#pragma once

// What the layout designer does without a widget: keeping a report's elements in step with its
// query, the character grids of the five bands painted as the print engine would print them,
// finding the element under a cell, and the clicks that place, select, move and take elements
// out. Every change is written to GeraDet at once and the grids are painted again from there.

#include "RsLayout.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class Field;
class SqlConnection;

// The mask and width a query field gets when it enters the layout, by its data type.
struct TRsPadraoCampo {
    QString Mascara;
    int Tamanho = 1;
};
TRsPadraoCampo RsPadraoDoCampo(const Field& campo);

// The GeraLst row of `codigo` (elements not read); an absent row reads as an empty report.
TRsLayout RsLerRelatorio(SqlConnection& connection, std::int64_t codigo);

// Runs the report's query with its test values and makes GeraDet hold exactly one field row per
// query field and band 1 to 5: missing rows are added unplaced, the rows of fields the query no
// longer has are deleted in every band. One transaction: a failure changes nothing and raises
// "Problemas na Sql do relatório, verifique!" with the server's message on the next line.
void RsSincronizarCampos(SqlConnection& connection, std::int64_t codigo, const QString& sql);

// An element of a band as the designer finds it under a cell.
struct TRsElementoAchado {
    std::int64_t Ordem = 0;
    QString Tipo;
    int Linha = 0;
    int Coluna = 0;
    int SizeCampo = 0;
};
// The printed element of the band whose columns on `linha` hold `coluna`; of overlapping ones,
// the one painted last (on top).
std::optional<TRsElementoAchado> RsElementoNaCelula(SqlConnection& connection, std::int64_t codigo, int banda,
                                                    int linha, int coluna);
// The Ordem of the row of field `nome` of kind `tipo` in the band; 0 when there is none.
std::int64_t RsOrdemDoCampo(SqlConnection& connection, std::int64_t codigo, const QString& tipo, int banda,
                            const QString& nome);
// Places the element of the band at the cell and makes it printed.
void RsPosicionarElemento(SqlConnection& connection, std::int64_t codigo, std::int64_t ordem, const QString& tipo,
                          int banda, int linha, int coluna);
// Takes the element out of the layout: a field becomes unplaced (line and column 999, not
// printed), a label is deleted.
void RsRetirarElemento(SqlConnection& connection, std::int64_t codigo, std::int64_t ordem, const QString& tipo);

// One character cell of a band grid. A painted cell is one an element covers (its colour and
// styles apply when it shows a character).
struct TRsCelula {
    QString Texto;
    bool Pintada = false;
    QString Tipo;
    std::optional<std::int64_t> Cor;
    bool Negrito = false;
    bool Italico = false;
    bool Selecao = false;
};

// The grid of one band: one row per band line under an optional ruler row, one column per
// character after the column that numbers the rows. Grid rows and columns count the fixed ones;
// Linha (from 0) and Coluna (from 1) are the element's.
class TRsGradeBanda {
public:
    int Banda = 0;
    int Linhas = 0;
    int Colunas = 0;
    bool Regua = false;
    int Fonte = 1;

    void Dimensionar(int banda, int linhas, int colunas, bool regua, int fonte);
    int LinhasGrade() const { return Linhas > 0 ? Linhas + (Regua ? 1 : 0) : 0; }
    int ColunasGrade() const { return Colunas + 1; }
    // The element line of a grid row; -1 for the ruler.
    int LinhaDoElemento(int linhaGrade) const { return linhaGrade - (Regua ? 1 : 0); }
    int LinhaDaGrade(int linha) const { return linha + (Regua ? 1 : 0); }
    bool Fixa(int linhaGrade, int colunaGrade) const { return colunaGrade == 0 || (Regua && linhaGrade == 0); }

    // "Quebra 01 - 10 cpp": the band's name filled to 10 characters and its pitch.
    QString Titulo() const;
    // Points of the grid's font for the band's pitch.
    int TamanhoFonte() const;

    // The text of any grid cell: ruler digits and row numbers in the fixed ones.
    QString TextoGrade(int linhaGrade, int colunaGrade) const;
    bool Contem(int linha, int coluna) const
    {
        return linha >= 0 && linha < Linhas && coluna >= 1 && coluna <= Colunas;
    }
    const TRsCelula& Celula(int linha, int coluna) const;
    TRsCelula* CelulaEm(int linha, int coluna);

    // Every cell empty and unpainted; the ruler and the row numbers written again.
    void Limpar();

private:
    std::vector<TRsCelula> m_celulas;
    std::vector<QString> m_regua; // by column, from 1
};

// The designer's board for one report: the report row, the five grids, the field waiting to be
// placed and the selected element.
class TRsPrancheta {
public:
    TRsPrancheta(SqlConnection& connection, std::int64_t codigo);

    SqlConnection& Connection() const { return m_connection; }
    std::int64_t Codigo() const { return m_codigo; }
    const TRsLayout& Relatorio() const { return m_relatorio; }

    void LerRelatorio();
    void SincronizarCampos();
    // Re-reads the report row, decides the ruler (some band has a pitch of its own other than the
    // report's) and sizes the five grids.
    void MontarGrades();
    void LimparGrid();
    // Paints every printed element into the grids; nothing stays selected.
    void PreviewGrid();
    void Repintar()
    {
        LimparGrid();
        PreviewGrid();
    }

    bool Regua() const { return m_regua; }
    const TRsGradeBanda& Grade(int banda) const { return m_grades.at(std::size_t(banda - 1)); }

    // A field from the list waits to be placed by the next click in a band.
    QString NovoCampo;
    // The band grids show the drag cursor: the next click places the waiting field or moves the
    // selection.
    bool Arrastando = false;
    // The selection: its Ordem (0 when none), kind, band, line and first and last columns.
    std::int64_t DragOrdem = 0;
    QString DragTipo;
    int DragQuebra = 0;
    int DragRow = 0;
    int DragColInic = 0;
    int DragColFim = 0;
    bool TemSelecao() const { return DragOrdem != 0; }

    // The field of the list waits to be placed.
    void EscolherCampo(const QString& nome);

    enum class TClique { Posicionou, Selecionou, Vazio };
    // A click on the cell of a band (element line and column): places or moves while dragging,
    // else selects the element there (Ctrl: and starts dragging it) or clears the selection.
    TClique Clicar(int banda, int linha, int coluna, bool ctrl);
    // After the confirmation: takes the selected element out and repaints; false without one.
    bool ApagarSelecao();

private:
    void LimparSelecao();
    void MarcarSelecao();

    SqlConnection& m_connection;
    std::int64_t m_codigo;
    TRsLayout m_relatorio;
    bool m_regua = false;
    std::array<TRsGradeBanda, 5> m_grades;
};
