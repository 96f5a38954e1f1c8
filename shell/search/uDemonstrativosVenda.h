#pragma once

// The sales statements' windows that screens of lower subsystems open. The sales statements
// register their implementations at start; until they do, a caller's button is hidden and
// disabled:
//   VincularServico<IDemoVendaPasDetalhes>(btnDetalhes);
//   ExibirDemoVendaPasDetalhes(*cdsLista, 790, 470, false, false, subtitulo, titulo);

#include "uServicos.h"

#include <QString>

class DataSet;

// The details dialog: the rows of the caller's open dataset in a modal grid window of that size,
// one column per field with the fields' labels, widths and formats; the title is also the
// window's caption. With Totais the footer counts "Venda_Id" and sums the money columns
// "Tarifa", "Seguro", "Pedagio", "Balsa", "TaxaEmb", "IntermediacaoValor", "TaxaServicoValor",
// "Descontos", "ValorDev" and "Total" (the dataset must have them all); with Agrupar the rows are
// grouped by the first column and, within it, by the second. The caller owns the dataset and
// finds it open, positioned where the user left it, when the call returns.
class IDemoVendaPasDetalhes {
public:
    static constexpr const char* NaoRegistrado = "O detalhamento dos demonstrativos de vendas não está disponível.";
    virtual ~IDemoVendaPasDetalhes() = default;
    virtual void ExibirDemoVendaPasDetalhes(DataSet& Dados, int Largura, int Altura, bool Totais, bool Agrupar,
                                            const QString& Subtitulo, const QString& Titulo) = 0;
};

// The sales-by-line statement of RMDs, brought to the front or opened; it takes nothing and
// gives nothing back.
class IDemoVendaPasRMDLinha {
public:
    static constexpr const char* NaoRegistrado = "O demonstrativo de vendas de RMD por linha não está disponível.";
    virtual ~IDemoVendaPasRMDLinha() = default;
    virtual void ExibirDemoVendaPasRMDLinha() = 0;
};

// The registered implementations, or the interface's refusal when none is.
void ExibirDemoVendaPasDetalhes(DataSet& Dados, int Largura, int Altura, bool Totais, bool Agrupar,
                                const QString& Subtitulo, const QString& Titulo);
void ExibirDemoVendaPasRMDLinha();
