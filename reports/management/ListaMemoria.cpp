/*
 * Copies a query's rows into an in-memory list described by an array of fields, converting each
 * value to its field's type; everything is gathered first and the list is replaced only after the
 * last row.
 */
#include "ListaMemoria.h"

#include "DataSet.h"
#include "Field.h"

int ListaDaConsulta(DataSet& Consulta, const std::vector<TKyCampoMemoria>& Campos, TKyClientDataSet& Lista,
                    const std::function<void(std::vector<Variant>&)>& Linha, const std::function<bool()>& Continuar)
{
    // Columns are looked up once, before the loop; one the query lacks stays a null pointer and
    // yields null in every row.
    std::vector<const Field*> origem;
    origem.reserve(Campos.size());
    for (const TKyCampoMemoria& m : Campos)
        origem.push_back(Consulta.FindField(QLatin1String(m.Nome)));
    std::vector<std::vector<Variant>> linhas;
    for (Consulta.First(); !Consulta.Eof(); Consulta.Next()) {
        // Lista has not been touched yet, so stopping here keeps its old content.
        if (Continuar && !Continuar())
            return -1;
        std::vector<Variant> l;
        l.reserve(Campos.size());
        for (std::size_t i = 0; i < Campos.size(); ++i) {
            const Field* f = origem[i];
            if (!f || f->IsNull())
                l.push_back(Variant::null());
            else if (Campos[i].Tipo == ftString)
                l.push_back(Variant(f->AsString().left(Campos[i].Tamanho)));
            else if (Campos[i].Tipo == ftCurrency)
                l.push_back(Variant(f->AsCurrency()));
            else if (Campos[i].Tipo == ftDate)
                l.push_back(Variant(f->AsDateTime().datePart()));
            else if (Campos[i].Tipo == ftTime)
                l.push_back(Variant(f->AsDateTime().timePart()));
            else if (Campos[i].Tipo == ftDateTime)
                l.push_back(Variant(f->AsDateTime()));
            else if (Campos[i].Tipo == ftInteger)
                l.push_back(Variant(int(f->AsInteger())));
            else if (Campos[i].Tipo == ftFloat)
                l.push_back(Variant(f->AsFloat()));
            else
                l.push_back(f->Value());
        }
        // Runs after conversion and cutting, so what it writes enters the list as it is; values
        // stand in the order of Campos.
        if (Linha)
            Linha(l);
        linhas.push_back(std::move(l));
    }
    // Counted before the rows are moved into Criar.
    const int n = int(linhas.size());
    Lista.Close();
    Lista.Criar(Campos, std::move(linhas));
    for (const TKyCampoMemoria& m : Campos) {
        Field& f = Lista.FieldByName(QLatin1String(m.Nome));
        if (m.Tipo == ftCurrency)
            f.setDisplayFormat(QStringLiteral("#,##0.00"));
        else if (m.Tipo == ftTime)
            f.setDisplayFormat(QStringLiteral("hh:nn"));
    }
    Lista.First();
    return n;
}
