/*
 * Turns the filled-in sale parameters into SQL conditions and bound values; a blank code, a zero
 * date or an empty list adds nothing and so does not restrict.
 */
#include "VendaPorLinha.h"

#include "Field.h"
#include "KyQuery.h"

void FiltroVendaLinha(const TParametrosVendaLinha& P, QStringList& f, SqlBinds& b)
{
    if (!P.Linha_Codigo.isEmpty()) {
        f << QStringLiteral("Passagem.CodLin = :Linha");
        b.push_back({"Linha", P.Linha_Codigo});
    }
    // The digits are fixed text of the statement, so nothing is bound; a blank direction keeps
    // both.
    if (P.Sentido == u"Ida")
        f << QStringLiteral("Passagem.Sentido = '1'");
    else if (P.Sentido == u"Volta")
        f << QStringLiteral("Passagem.Sentido = '2'");
    if (!P.DataVendaInicial.isZero()) {
        f << QStringLiteral("Passagem.Venda >= :VendaInicial");
        b.push_back({"VendaInicial", P.DataVendaInicial.datePart(), ftDate});
    }
    if (!P.DataVendaFinal.isZero()) {
        f << QStringLiteral("Passagem.Venda <= :VendaFinal");
        b.push_back({"VendaFinal", P.DataVendaFinal.datePart(), ftDate});
    }
    // ComHora decides, not the value: a departure at 00:00 is a valid filter too.
    if (P.ComHora) {
        f << QStringLiteral("Passagem.HorInic = :Hora");
        b.push_back({"Hora", P.HoraSaida.timePart(), ftTime});
    }
    if (!P.Empresa_Codigo.isEmpty()) {
        f << QStringLiteral("PessoaEmpresa.Codigo = :Empresa");
        b.push_back({"Empresa", P.Empresa_Codigo});
    }
    if (P.PoderConcedente_Id > 0) {
        f << QStringLiteral("Linha.PoderConcedente_Id = :Poder");
        b.push_back({"Poder", P.PoderConcedente_Id});
    }
    // KyBindList returns the placeholders for %1 and adds their values to b.
    if (!P.Linhas.isEmpty()) {
        QList<Variant> ids;
        for (int id : P.Linhas)
            ids << id;
        f << QStringLiteral("Linha.Id IN (%1)").arg(KyBindList("Linhas", ids, b));
    }
}
