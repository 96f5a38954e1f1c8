#pragma once

// The composition of a stored report: walks the rows and writes every line of every page (page
// header, break headers, detail lines, sub-totals, grand total, footers, column titles) into a
// print job. Needs no widget; the print dialog drives it row by row.

#include "Currency.h"
#include "FormatsPadded.h"
#include "RsLayout.h"
#include "TextPrint.h"
#include "Variant.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class DataSet;
class Field;
struct SqlCell;

// What the page header shows besides the layout: the session's company and system names and the
// moment of the run.
struct TRsContexto {
    QString EmpresaNome;
    QString SistemaNome;
    QDateTime Momento;
};

class TRsCompositor {
public:
    TRsCompositor(const TRsLayout& layout, DataSet& rows, TextJob& job, TRsContexto contexto);

    // The job's geometry from the layout (lines per page, line spacing, default pitch, columns,
    // title), then open it: its first page raises the page header.
    void AbrirTrabalho();
    // Steps 2 to 4 of a run: the rows from the first, each after `continuar` (given the row
    // number) answers true. False when it answered false (the job is left to the caller to
    // abandon); true when every row was composed and the totals and closing footer written.
    bool Compor(const std::function<bool(int row)>& continuar = {});

    // Formats a value text by a mask and a size: amounts in words, dates and times, numbers with
    // decimal comma and thousands point. Raises when the value cannot be formatted.
    static QString FormatarValor(const QString& mascara, const QString& valor, int tamanho);
    // The same for a value as the rows hold it.
    static QString FormatarValor(const QString& mascara, const Variant& valor, int tamanho);

    // The current line of the page, and the widest band's columns: every position is on the
    // grid of MaxColunas, to which the break and footer bands' columns are scaled.
    int linha = 0;
    int MaxColunas = 0;
    // The other cores a long run formats its detail cells on ahead of their rows, at most (0: each
    // cell at its row).
    int NucleosAdiante = 3;

private:
    void MontarChaves();
    void VerificarQuebras();
    void ImprimirDetalhe();
    void ImprimirQuebra(int banda);
    void CabecalhoQuebra1();
    void CabecalhoQuebra2();
    void CabecalhoQuebra3();
    void SubTotal1();
    void SubTotal2();
    void SubTotal3();
    void RodapeQuebra1();
    void RodapeQuebra2();
    void RodapeQuebra3();
    void TotalGeral();
    void ImprimirRodape();
    void TitulosColunas();
    // Break headers flagged to repeat on a new page, of the levels above `abaixoDe` (a level's own
    // header never repeats itself on the page it opens).
    void RepetirQuebras(int abaixoDe = 4);
    void ImprimirCabecalho(int pagina);
    // Adds the value to the slot's sums when `soma`, and counts it either way.
    void Acumular(int slot, const Variant& campo, bool soma);
    void Acumular(int slot, Currency valor, bool soma);

    // The break header of level n (1 .. 3), after its page check.
    void CabecalhoQuebra(int nivel);
    void SubTotal(int nivel);
    void RodapeQuebra(int nivel);
    // Sums, counts and suffixed labels of one scope (levels 1 .. 3, 4 = the whole report).
    void ImprimirTotais(int escopo, bool negrito);
    void NovaPagina();

    // The text of an element for the current row, and its style and colour.
    // The current row's text of break field i (Quebra1 .. Quebra8 as 0 .. 7).
    QString TextoQuebra(std::size_t i);
    TextJobStyle Estilo(int fonte, bool negrito, bool italico) const;
    TextJobStyle EstiloElemento(const TRsElemento& e, int banda) const;
    QColor CorElemento(const TRsElemento& e) const;
    void Macro(const QString& texto, const TRsElemento& e, int banda, int linhaElemento, int coluna, int largura,
               const QColor& cor);
    void ImprimirAlinhado(const TRsElemento& e, int banda, int linhaElemento, int coluna, QStringView texto,
                          const QColor& cor);
    void LinhaSeparadora(QChar c);

    const TRsLayout& m_layout;
    DataSet& m_rows;
    TextJob& m_job;
    TRsContexto m_contexto;
    std::vector<const TRsElemento*> m_detalhe;
    std::array<std::vector<const TRsElemento*>, 5> m_bandas;
    int m_colunasDetalhe = 80;

    // The row fields an element reads, found once per run: its value and its style columns; and
    // what of the element does not change from row to row, worked out with them.
    struct TCamposElemento {
        Field* campo = nullptr;
        bool naLista = false;
        Field* cor = nullptr;
        Field* negrito = nullptr;
        Field* italico = nullptr;
        TextJobStyle estilo; // without the row's bold and italic columns
        QColor corPropria;
        bool rotulo = false;
        bool textoDaCelula = false; // a text cell's text is the field's
        bool soma = false;          // totalled as a sum or a mean, not only counted
        // The detail text of a label or of a missing field, the same on every row.
        std::optional<QString> textoFixo;
        bool macroFixo = false;
        // The mask: amounts in words, a date mask, and the width a number is padded to.
        bool extenso = false;
        bool mascaraData = false;
        bool mascaraComE = false; // an "&" in the mask, which its texts may then hold
        int larguraNumero = 0;
        // The mask as a number picture, read once.
        std::optional<CurrPicture> picture;
        // A date mask of numbers and separators only, read once.
        std::optional<PlainDateMask> dataSimples;
        // The decoder that read the column's last cell: the one a column's type lets read it.
        mutable std::uint8_t leitor = 0;
    };
    // What a detail element needs at every row, found once per run.
    struct TDetalhe {
        const TRsElemento* e;
        const TCamposElemento* c;
        bool totaliza;
        int largura;
        // No style or colour column: the element's own.
        bool estiloFixo;
        bool corFixa;
    };
    std::vector<TDetalhe> m_linhaDetalhe;
    // FormatarValor of the element's mask, with what the mask says read once per run.
    static QString formatarMascara(const TRsElemento& e, const TCamposElemento& c, const Variant& valor);
    void prepararCampos();
    // A detail cell's text into m_texto and its part of the sums into `numero`, read once from
    // the fetched row; false (m_texto then undefined) when the general path must read it.
    // `podeMacro` false when the text cannot be a line or box macro.
    bool celulaDireta(const TRsElemento& e, const TCamposElemento& c, bool totaliza, Currency& numero, bool& podeMacro);
    // celulaDireta's work on a cell given, into `texto`, with the column's last decoder in
    // `leitor`: needs nothing of the current row, so that other threads can do it.
    enum class TLeitura { Geral, Pronta, Erro };
    static TLeitura lerCelula(const TRsElemento& e, const TCamposElemento& c, const SqlCell& celula, bool totaliza,
                              std::uint8_t& leitor, QString& texto, Currency& numero, bool& podeMacro);
    // The detail cells of the rows to come, formatted on other cores during a run.
    class TAdiante;
    TAdiante* m_adiante = nullptr;
    QString m_texto; // the detail text being written, its buffer reused from cell to cell
    const TCamposElemento& campos(const TRsElemento& e) const;
    std::vector<TCamposElemento> m_campos;
    std::array<Field*, 8> m_camposQuebra{};
    // The break fields' cells of the row the keys were last built from (a null cell as a null
    // array): the keys change only when one of them does.
    std::array<QByteArray, 8> m_celulasQuebra;
    bool m_celulasValidas = false;

    std::array<QString, 3> m_espaco;     // the blanks between a level's break fields
    std::array<QString, 3> m_chave;      // Quebra1 .. Quebra3 of the current row
    std::array<QString, 3> m_chaveGrupo; // Quebra1w .. Quebra3w
    bool PrimeiraQuebra = true;
    std::array<bool, 3> TemQuebra{};
    bool TemTotal = false;
    bool m_titulosNoTopo = false;
    // Slots 1 .. 10 of the level-1, 2, 3 groups and of the whole report (index 3), exact.
    std::array<std::array<Currency, 10>, 4> SomaTotal{};
    std::array<std::array<std::int64_t, 10>, 4> QuantTotal{};
    int RecCabecalho = 0;
    int m_registro = 0; // the current row number, from 1; past the count after the last row
    int m_registros = 0;
};
