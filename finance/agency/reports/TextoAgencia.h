#pragma once

// What the agency's text-mode prints share: the fields of a line cut or padded to their columns,
// money as "#,##0.00" ("?" when it does not fit), the styles by name, and the page of 66 lines
// whose header returns at line 1 when the next line would pass the print's last line.

#include "Currency.h"
#include "DateTime.h"
#include "TextPrint.h"

#include <QString>

#include <functional>

namespace textoAgencia {

QString Esq(const QString& Texto, int Largura);
// Padded on the left; a longer text keeps its first characters.
QString Dir(const QString& Texto, int Largura);
QString Centro(const QString& Texto, int Largura);
// Rounded to cents before it is formatted, so the digits shown are the amount's own.
QString Dinheiro(Currency Valor, int Largura);
QString Data(TDateTime Dia);
// Ticket and sale times as the record's text ("hh:mm:ss").
QString Hora(TDateTime Hora);

TextJobStyle Normal();
TextJobStyle Negrito(int Cpi = 10);
TextJobStyle Condensado(int Cpi);

// The job opened on 66 lines and a grid of 160 columns, so that condensed lines read whole in
// the text pages.
void AbrirTrabalho(TextJob& Job, const QString& Titulo);

class TPaginasTexto {
public:
    // Ultima: the last line a body line may take with no reserve; Cabecalho prints the header
    // through Linha's own counter (which it finds at 1).
    TPaginasTexto(TextJob& Job, int Ultima, std::function<void()> Cabecalho)
        : m_job(Job), m_ultima(Ultima), m_cabecalho(std::move(Cabecalho))
    {
    }

    // The first page's header.
    void Iniciar();
    // A line of the body: a new page under its header first when the line would pass the last
    // line less the reserve.
    void Linha(const QString& Texto, const TextJobStyle& Estilo = {}, int Reserva = 0);
    // A header's line, printed where the counter stands.
    void Cabecalho(const QString& Texto, const TextJobStyle& Estilo = {});
    void NovaPagina();
    int Pagina() const { return m_job.pageNumber(); }
    int LinhaAtual() const { return m_linha; }

private:
    TextJob& m_job;
    int m_ultima;
    std::function<void()> m_cabecalho;
    int m_linha = 1;
};

} // namespace textoAgencia
