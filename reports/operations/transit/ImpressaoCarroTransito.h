#pragma once

// The text prints of the vehicle-in-transit statements, widget-free: the page frame (66 lines of
// 80 columns, the header again after line 62, separators that never break a page) and the two
// prints of the statement by running time, the list and the list with the typed stops of every
// late trip.

#include "CarroTransitoGeral.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

class SqlConnection;
class TextJob;

enum class TEstiloTransito { Normal, NegritoNormal, Comp17, Comp20, NegritoComp20 };

class TPaginaTransito {
public:
    // The header is printed from line 1 of every page, the first one included.
    TPaginaTransito(TextJob& Job, std::function<void(TPaginaTransito&)> Cabecalho);

    void Abrir(const QString& Titulo);
    // After the page-break check, the text at the current line.
    void ImprimirLinha(const QString& Texto, TEstiloTransito Estilo);
    // 80 copies of the character (an empty line for none) at the current line, with no check.
    void ImprimirSeparador(QChar Caractere = QChar());
    void VerificarQuebraPagina();
    void Fechar();

    int Linha() const { return FLinha; }
    int Pagina() const { return FPagina; }

private:
    TextJob& FJob;
    std::function<void(TPaginaTransito&)> FCabecalho;
    int FLinha = 1;
    int FPagina = 1;
};

// What the header shows besides the page number.
struct TCabecalhoTransito {
    QString Empresa; // "NomeEmpresaSistema"
    QDateTime Agora; // the date and time printed
    QString DataInicial, DataFinal;
    QString Atraso; // the limit's text; empty: no line
};

// The trip-time print of the rows as the list holds them; with ComDigitacoes the typed stops of
// every late trip, read from Conexao.
void ImprimirCarroTransitoGeral(TextJob& Job, const std::vector<TViagemTempo>& Linhas, const TCabecalhoTransito& C,
                                bool ComDigitacoes, SqlConnection& Conexao);
