#pragma once

// A stored report as the engine prints it: its GeraLst row and its GeraDet elements, read once,
// with the per-band geometry (columns and pitch) every routine of the composition uses.

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class SqlConnection;

// Band codes of GeraDet.Quebra.
enum TRsBanda { rbQuebra1 = 1, rbQuebra2 = 2, rbQuebra3 = 3, rbRodape = 4, rbDetalhe = 5 };

// One GeraDet row.
struct TRsElemento {
    std::int64_t Ordem = 0;
    QString NomeCampo;
    QString TituloCampo;
    QString MascCampo;
    int SizeCampo = 0;
    int Linha = 0;
    int Coluna = 0;
    bool Imprimir = false;
    int Totalizar = 0;
    QString Tipo = QStringLiteral("C");
    QString Contar = QStringLiteral("S");
    std::optional<std::int64_t> Cor;
    bool Negrito = false;
    bool Italico = false;
    bool Centralizado = false;
    bool Direita = false;
    int Quebra = 0;

    bool EhLabel() const { return Tipo.compare(QLatin1String("L"), Qt::CaseInsensitive) == 0; }
};

// One GeraLst row and its elements. Null integers read as 0, null texts as empty.
struct TRsLayout {
    std::int64_t Codigo = 0;
    std::int64_t Numero = 0;
    QString Titulo;
    QString SubTitulo;
    int LPP = 6;
    int Formulario = 1;
    int Fonte = 1;
    int LinDetalhe = 1;
    std::array<int, 3> LinQuebra{1, 1, 1};
    int LinRodape = 1;
    int QteColunas = 80;
    std::array<QString, 8> Quebra; // Quebra1 .. Quebra8
    std::array<bool, 3> NewPage{}; // NewPage1 .. NewPage3
    std::array<bool, 4> ImpRodape{false, false, false, true};
    std::array<int, 5> FonteQuebra{}; // FonteQuebra1 .. FonteQuebra5
    std::array<int, 3> Espaco{};
    std::array<bool, 3> RepeteQuebraPagina{};
    bool Cabecalho = true;
    int QtdLinhas = 0;
    std::array<bool, 3> TituloColunaQuebra{};
    bool Documento = false;
    int TotalLinhas = 66;
    QString SQL;
    bool Bloqueio = false;

    std::vector<TRsElemento> Elementos; // every band, in Ordem

    // The elements of one band, in Ordem.
    std::vector<const TRsElemento*> Banda(int banda) const;
    // Lines of a band (LinQuebra1..3, LinRodape, LinDetalhe).
    int LinhasBanda(int banda) const;
    // The band's own pitch when set, else the report's (1 = 10, 2 = 12, 3 = 17, 4 = 20 cpi).
    int FontePorQuebra(int banda) const;
    // Columns of a band: its own pitch's columns on the form when that differs from the
    // report's, else QteColunas.
    int ColunasPorQuebra(int banda) const;
    // The widest band's columns.
    int MaxColunas() const;
    // 80 or 132: the form's width at 10 characters per inch.
    int ColunasFormulario() const { return Formulario == 2 ? 132 : 80; }
};

// Columns of a pitch code on a form of `formulario` columns (1, 1.2, 1.7 or 2 times, truncated);
// the form's width for any other code.
int RsColunasDaFonte(int formulario, int fonte);
// Characters per inch of a pitch code; 0 for a code that is none of the four.
int RsCpiDaFonte(int fonte);

// The layout of report number `numero` (the lowest Codigo when two rows share the number), with
// its elements; raises "Relatório não encontrado: %d." when no row has the number.
TRsLayout RsLerLayout(SqlConnection& connection, std::int64_t numero);

// The warning when another report than `codigo` already has the number (printing by that
// number takes the lowest Codigo): "O número %d já é usado pelo relatório %d - %s."; empty
// when none has it, or the number is empty.
QString RsNumeroEmUso(SqlConnection& connection, std::int64_t numero, std::int64_t codigo);

// The stored colour encoding (blue, green, red in the low three bytes; other values are the
// platform's special colours) as a colour; invalid for the special values, which print in the
// default colour. A text is a number (decimal, or hexadecimal after "$" or "0x") or a colour name
// ("clRed", "clNavy", ...).
QColor RsCorLegada(std::int64_t cor);
QColor RsCorLegada(const QString& texto);
