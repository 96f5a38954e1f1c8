#include "uLigarCodigo.h"

#include "DataModule.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "uBusca.h"

namespace {

void mostrar(const std::vector<TKyEdit*>& Nomes, const QStringList& Colunas)
{
    for (std::size_t i = 0; i < Nomes.size(); ++i)
        if (Nomes[i])
            Nomes[i]->setText(Colunas.value(qsizetype(i)));
}

} // namespace

void LigarCodigo(TKyComboEdit* Codigo, std::vector<TKyEdit*> Nomes, TKyLigacaoCodigo Ligacao)
{
    const auto l = std::make_shared<const TKyLigacaoCodigo>(std::move(Ligacao));
    Codigo->OnValidate = [Codigo, Nomes, l](QObject*) {
        if (l->Aceitar && !l->Aceitar(Codigo->Text().trimmed()))
            return;
        for (TKyEdit* n : Nomes)
            if (n && n != Codigo)
                n->setText(QString());
        if (l->Achado)
            l->Achado({});
        const QString texto = Codigo->Text().trimmed();
        if (texto.isEmpty())
            return;
        const Variant c = Codigo->DataType() == dtInteger ? Variant(Codigo->AsInteger()) : Variant(texto);
        std::optional<QStringList> colunas;
        if (l->Procurar)
            colunas = l->Procurar(c);
        else {
            auto q = KyOpenQuery(l->Conexao ? *l->Conexao : DM->ConnectionLeitura, QString::fromUtf8(l->Consulta),
                                 {{"Codigo", c}});
            if (!q->IsEmpty()) {
                colunas.emplace();
                for (int i = 0; i < q->FieldCount(); ++i)
                    colunas->append(q->FieldAt(i).AsString());
            }
        }
        if (!colunas) {
            if (l->Mensagem)
                RaiseControlErrorFmt(Codigo->Editor(), QString::fromUtf8(l->Mensagem), {c});
            return;
        }
        mostrar(Nomes, *colunas);
        if (l->Achado)
            l->Achado(*colunas);
    };
    Codigo->OnButtonClick = [Codigo, Nomes, l](QObject*) {
        if (!l->Buscar)
            return;
        const std::optional<TKyEscolhaCodigo> e = l->Buscar();
        if (!e)
            return;
        if (Codigo->DataType() == dtInteger)
            Codigo->setAsInteger(e->Codigo.toInt());
        else
            Codigo->setText(e->Codigo.toString());
        mostrar(Nomes, e->Colunas);
        if (l->Achado)
            l->Achado(e->Colunas);
        Codigo->setValidated(true);
    };
}

namespace buscaCodigo {

TKyBuscaCodigo Veiculo()
{
    return []() -> std::optional<TKyEscolhaCodigo> {
        TVeiculo v;
        if (!GetBusca().Veiculo(v, QString(), false))
            return std::nullopt;
        return TKyEscolhaCodigo{v.Codigo, {v.Placa, v.Empresa_NomeUsual, QString::number(v.Id)}};
    };
}

TKyBuscaCodigo Linha()
{
    return []() -> std::optional<TKyEscolhaCodigo> {
        TLinha l;
        if (!GetBusca().Linha(l, false))
            return std::nullopt;
        return TKyEscolhaCodigo{l.Codigo, {l.Descricao}};
    };
}

TKyBuscaCodigo MotivoBaldeacao(bool MostrarInativo)
{
    return [MostrarInativo]() -> std::optional<TKyEscolhaCodigo> {
        TMotivoBaldeacao m;
        if (!GetBusca().MotivoBaldeacao(m, MostrarInativo))
            return std::nullopt;
        return TKyEscolhaCodigo{m.Id, {m.Descricao}};
    };
}

TKyBuscaCodigo GrupoMotivoBaldeacao()
{
    return []() -> std::optional<TKyEscolhaCodigo> {
        TMotivoBaldeacao g;
        if (!GetBusca().GrupoMotivoBaldeacao(g))
            return std::nullopt;
        return TKyEscolhaCodigo{g.Id, {g.Descricao}};
    };
}

TKyBuscaCodigo PoderConcedente()
{
    return []() -> std::optional<TKyEscolhaCodigo> {
        TPoderConcedente p;
        if (!GetBusca().PoderConcedente(p, false))
            return std::nullopt;
        return TKyEscolhaCodigo{p.Id, {p.Descricao}};
    };
}

TKyBuscaCodigo UF()
{
    return []() -> std::optional<TKyEscolhaCodigo> {
        TUF uf;
        if (!GetBusca().UF(uf))
            return std::nullopt;
        return TKyEscolhaCodigo{uf.Sigla, {uf.Sigla, uf.Nome}};
    };
}

TKyBuscaCodigo Seccionamento(bool RestringirSetor)
{
    return [RestringirSetor]() -> std::optional<TKyEscolhaCodigo> {
        TSeccionamento s;
        if (!GetBusca().Seccionamento(s, RestringirSetor))
            return std::nullopt;
        return TKyEscolhaCodigo{s.Codigo, {s.Nome}};
    };
}

TKyBuscaCodigo Empresa()
{
    return []() -> std::optional<TKyEscolhaCodigo> {
        TEmpresa e;
        if (!GetBusca().Empresa(e, false))
            return std::nullopt;
        return TKyEscolhaCodigo{e.Codigo, {e.NomeUsual}};
    };
}

TKyBuscaCodigo Funcionario(const char* Filtro)
{
    return [Filtro]() -> std::optional<TKyEscolhaCodigo> {
        TFuncionario f;
        if (!GetBusca().Funcionario(f, false, QString::fromUtf8(Filtro)))
            return std::nullopt;
        return TKyEscolhaCodigo{f.Codigo, {QString::number(f.Id), f.Nome}};
    };
}

TKyBuscaCodigo FuncionarioZVD()
{
    return []() -> std::optional<TKyEscolhaCodigo> {
        TFuncionario f;
        if (!GetBusca().Funcionario(f, false, QString()))
            return std::nullopt;
        return TKyEscolhaCodigo{f.CodigoZVD, {f.NomeUsual}};
    };
}

TKyBuscaCodigo SeccionamentoAgencia(bool RestringirSetor)
{
    return [RestringirSetor]() -> std::optional<TKyEscolhaCodigo> {
        TSeccionamento s;
        if (!GetBusca().SeccionamentoAgencia(s, RestringirSetor))
            return std::nullopt;
        return TKyEscolhaCodigo{s.Codigo, {s.Nome}};
    };
}

TKyBuscaCodigo CEEM()
{
    return []() -> std::optional<TKyEscolhaCodigo> {
        TCEEM c;
        if (!GetBusca().CEEM(c))
            return std::nullopt;
        return TKyEscolhaCodigo{c.Codigo, {c.Descricao}};
    };
}

TKyBuscaCodigo TipoBilhete()
{
    return []() -> std::optional<TKyEscolhaCodigo> {
        TTipoBilhete t;
        if (!GetBusca().TipoBilhete(t))
            return std::nullopt;
        return TKyEscolhaCodigo{t.Codigo, {t.Descricao}};
    };
}

} // namespace buscaCodigo
