/*
 * Fills and checks the fields that a schedule record and its trip records have in common. The
 * search functions open a picker through GetBusca and write the pick into the record, while the
 * SetText functions resolve typed text into the same fields. Field definitions are taken by value,
 * given their text handlers and returned, and the layout functions build rows whose buttons run
 * those searches. The dataset carries the state between calls, and the handlers hold bare pointers
 * to it, so it must outlive them.
 */
#include "CamposHorario.h"

#include "DataModule.h"
#include "Exception.h"
#include "Horarios.h"
#include "KyDBUtils.h"
#include "KyQuery.h"
#include "KyMessages.h"
#include "uBaseAssDB.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uConfSenhaDlg.h"
#include "uRegistros.h"

#include <functional>
#include <utility>

bool RegistroConfirmado(TKyZDataSet& Mestre)
{
    // The tests run left to right, so the field is read only once the dataset is open and has a
    // record.
    return Mestre.Active() && !Mestre.IsEmpty() && Mestre.FieldByName(QStringLiteral("Confirmado")).AsInteger() == 1;
}

QString LinhaTipoRegistro(TKyZDataSet& Mestre)
{
    // A dataset without rows can still be empty while its first record is being inserted, so the
    // insert state is tested as well; otherwise that record would report no line type.
    const bool atual = Mestre.Active() && (!Mestre.IsEmpty() || Mestre.State() == TDataSetState::dsInsert);
    return atual ? Mestre.FieldByName(QStringLiteral("Linha_Tipo")).AsString() : QString();
}

QString GravarTipoLinha(TKyZDataSet& Mestre, const char* Intermediario)
{
    const Field& linha = Mestre.FieldByName(QStringLiteral("Linha_Id"));
    // With no line only the type is cleared; VendaPassagem and the intermediate flag keep their
    // values.
    if (linha.IsNull()) {
        Mestre.ForceValue(QStringLiteral("Linha_Tipo"), Variant::null());
        return QString();
    }
    const QString tipo = KyScalar(*Mestre.Connection(), QStringLiteral("SELECT Tipo FROM Linha WHERE Id = :Id"),
                                  {{"Id", linha.AsInteger()}})
                             .toString();
    Mestre.ForceValue(QStringLiteral("Linha_Tipo"), Variant(tipo));
    // The default is written first and then overridden, so changing from an Encomenda line to
    // another type brings VendaPassagem back from 0 to 1. The Intermediario flag is only set to 0
    // here, and such a change does not restore it.
    Mestre.FieldByName(QStringLiteral("VendaPassagem")).setAsInteger(1);
    if (tipo == QStringLiteral("Encomenda")) {
        Mestre.FieldByName(QStringLiteral("VendaPassagem")).setAsInteger(0);
        Mestre.FieldByName(QLatin1String(Intermediario)).setAsInteger(0);
    }
    return tipo;
}

// The text starts without a space, so the caller's SQL must supply one. LEFT JOIN keeps the record
// when an id is null. SeccRef reads from Horario whatever Tabela is, so the query must already
// include Horario.
QByteArray JuncoesReferencia(const char* Tabela)
{
    const QByteArray t(Tabela);
    QByteArray j = "LEFT JOIN TipoVeiculo ON TipoVeiculo.Id = " + t + ".TipoVeiculo_Id";
    j += " LEFT JOIN VizoPoltrona ON VizoPoltrona.Id = " + t + ".VizoPoltrona_Id";
    j += " LEFT JOIN Seccionamento AS SeccRef ON SeccRef.Id = Horario.Seccionamento_Id_Referencia";
    using P = std::pair<const char*, const char*>;
    // Seccionamento is joined once per role, hence the aliases. With Tabela T the first pair gives
    // LEFT JOIN Seccionamento AS SeccRefInicial ON SeccRefInicial.Id =
    // T.Seccionamento_Id_ReferenciaInicial.
    for (auto [alias, coluna] : {P{"SeccRefInicial", "ReferenciaInicial"}, P{"SeccRefFinal", "ReferenciaFinal"},
                                 P{"SeccKmOpInicial", "KmOpInicial"}, P{"SeccKmOpFinal", "KmOpFinal"}})
        j += QByteArray(" LEFT JOIN Seccionamento AS ") + alias + " ON " + alias + ".Id = " + t + ".Seccionamento_Id_"
             + coluna;
    return j;
}

bool BuscarLinha(TKyZDataSet& Mestre)
{
    TLinha l;
    if (!GetBusca().Linha(l, false))
        return false;
    PreencherDaBusca(
        Mestre,
        {{"Linha_Id", Variant(l.Id)}, {"Linha_Codigo", Variant(l.Codigo)}, {"Linha_Descricao", Variant(l.Descricao)}});
    return true;
}

bool BuscarTipoVeiculoLinha(TKyZDataSet& Mestre, bool Confirmado)
{
    if (Confirmado && !ExecutarConfSenhaDlg(QStringLiteral("Senha requerida para alterar o tipo de veículo.")))
        return false;
    TTipoVeiculoLinha t;
    // The picker goes by the line's code while TipoVeiculoLinhaSetText goes by Linha_Id, so the
    // two fields must describe the same line, as BuscarLinha leaves them.
    if (!GetBusca().TipoVeiculoLinha(t, Mestre.FieldByName(QStringLiteral("Linha_Codigo")).AsString()))
        return false;
    PreencherDaBusca(Mestre, {{"TipoVeiculo_Id", Variant(t.TipoVeiculo.Id)},
                              {"TipoVeiculo_CodigoZVD", Variant(t.TipoVeiculo.CategoriaZVD)},
                              {"TipoVeiculo_Descricao", Variant(t.TipoVeiculo.Descricao)}});
    return true;
}

bool BuscarVizoPoltrona(TKyZDataSet& Mestre)
{
    TVizoPoltrona v;
    if (!GetBusca().VizoPoltrona(v))
        return false;
    PreencherDaBusca(Mestre, {{"VizoPoltrona_Id", Variant(v.Id)},
                              {"VizoPoltrona_Descricao", Variant(v.Descricao)},
                              {"VizoPoltrona_Poltronas", Variant(v.Poltronas)}});
    return true;
}

bool BuscarSeccionamentoLinha(TKyZDataSet& Mestre, const QString& Prefixo)
{
    TSeccionamento s;
    if (!GetBusca().SeccionamentoLinha(s, Mestre.FieldByName(QStringLiteral("Linha_Id")).AsInteger()))
        return false;
    // The Latin-1 name is a temporary that lasts only until the end of this statement, so the pair
    // must not be stored for later use. Prefixo SeccRefFinal gives SeccRefFinal_Id.
    PreencherDaBusca(Mestre, {{(Prefixo + QStringLiteral("_Id")).toLatin1().constData(), Variant(s.Id)}});
    Mestre.ForceValue(Prefixo + QStringLiteral("_Codigo"), Variant(s.Codigo));
    Mestre.ForceValue(Prefixo + QStringLiteral("_Nome"), Variant(s.Nome));
    return true;
}

TKyMetaFieldDef SeccionamentoDaLinha(TKyMetaFieldDef Campo, TKyZDataSet* Mestre, const char* Prefixo)
{
    // Linha_Id is read when text is typed, not when the definition is built, so a line changed in
    // between is respected. Prefixo is kept as a pointer and needs lasting storage, such as a
    // literal.
    Campo.OnSetText = [Mestre, Prefixo](Field&, const QString& text) {
        const QString p = QLatin1String(Prefixo);
        GetEvento().SeccionamentoLinhaSetText(*Mestre, p + QStringLiteral("_Id"), p + QStringLiteral("_Codigo"),
                                              p + QStringLiteral("_Nome"), text,
                                              Mestre->FieldByName(QStringLiteral("Linha_Id")).AsInteger());
    };
    return Campo;
}

void TipoVeiculoLinhaSetText(TKyZDataSet& Mestre, bool Confirmado, const QString& Text)
{
    // The password is asked even for blank text, since clearing the type changes it too.
    if (Confirmado && !ExecutarConfSenhaDlg(QStringLiteral("Senha requerida para alterar o tipo de veículo.")))
        throw EAbort();
    const QString texto = Text.trimmed();
    if (texto.isEmpty()) {
        for (const char* campo : {"TipoVeiculo_Id", "TipoVeiculo_CodigoZVD", "TipoVeiculo_Descricao"})
            Mestre.ForceValue(QLatin1String(campo), Variant::null());
        return;
    }
    bool ok = false;
    const int id = texto.toInt(&ok);
    // Only a whole number is looked up; other text yields no type and meets the same error as an
    // unknown id. The fields are written after that test, so a rejected entry leaves them alone.
    const auto tipo =
        ok ? TipoVeiculoDaLinha(*Mestre.Connection(), Mestre.FieldByName(QStringLiteral("Linha_Id")).AsInteger(), id)
           : std::nullopt;
    if (!tipo)
        RaiseErrorFmt(QStringLiteral("Tipo de veículo não cadastrado ou indisponível: %d"), {Variant(id)});
    Mestre.ForceValue(QStringLiteral("TipoVeiculo_Id"), Variant(id));
    Mestre.ForceValue(QStringLiteral("TipoVeiculo_CodigoZVD"), Variant(tipo->CategoriaZVD));
    Mestre.ForceValue(QStringLiteral("TipoVeiculo_Descricao"), Variant(tipo->Descricao));
}

void VerificarSeccionamentosReferencia(TKyZDataSet& Mestre, const char* Inicial, const char* Final, bool Garagem)
{
    const auto campo = [&Mestre](const char* prefixo, const char* sufixo) -> Field& {
        return Mestre.FieldByName(QLatin1String(prefixo) + QLatin1String(sufixo));
    };
    const auto garagem = [&Mestre](const Field& id) {
        return KyScalar(*Mestre.Connection(), QStringLiteral("SELECT Tipo FROM Seccionamento WHERE Id = :Id"),
                        {{"Id", id.AsInteger()}})
                   .toString()
               == QStringLiteral("Garagem");
    };
    // Each section takes a turn as the given one. With only Final filled, the first pass skips and
    // the second requires Inicial; with both empty both passes skip, so leaving out the pair is
    // valid.
    for (auto [este, outro] : {std::pair{Inicial, Final}, std::pair{Final, Inicial}}) {
        if (campo(este, "_Id").IsNull())
            continue;
        // The flag is tested first, so no query is made when garages are allowed.
        if (Garagem && garagem(campo(este, "_Id")))
            RaiseFieldError(&campo(este, "_Codigo"),
                            QStringLiteral("Só é permitido informar seccionamento que não seja garagem."));
        if (campo(outro, "_Id").IsNull())
            CheckFieldsRequired({&campo(outro, "_Codigo")});
    }
}

TKyMetaFieldDef CampoSimNao(TKyMetaFieldDef Campo)
{
    // bind_front stores a pointer to the object GetEvento returns, which must therefore live as
    // long as the field uses its handlers.
    Campo.OnGetText = std::bind_front(&TEvento::BooleanGetText, &GetEvento());
    Campo.OnSetText = std::bind_front(&TEvento::BooleanSetText, &GetEvento());
    return Campo;
}

TKyMetaFieldDef CampoHora(TKyMetaFieldDef Campo)
{
    Campo.OnGetText = std::bind_front(&TEvento::HoraGetText, &GetEvento());
    // A definition's own OnSetText must be set before it is passed here; CampoSimNao and CampoData
    // would overwrite it.
    if (!Campo.OnSetText)
        Campo.OnSetText = std::bind_front(&TEvento::HoraSetText, &GetEvento());
    return Campo;
}

TKyMetaFieldDef CampoData(TKyMetaFieldDef Campo)
{
    Campo.OnGetText = std::bind_front(&TEvento::DataGetText, &GetEvento());
    Campo.OnSetText = std::bind_front(&TEvento::DataSetText, &GetEvento());
    return Campo;
}

std::vector<TKyLayoutRow> LinhasSeccionamentoLinha(std::deque<QByteArray>& Nomes, TKyZDataSet* Mestre,
                                                   const char* Prefixo, const char* Rotulo)
{
    // The search result can be ignored because a cancelled search writes nothing. Mestre and
    // Prefixo are used at the click, so both must last as long as the button.
    return LinhasCodigoNome(Nomes, Prefixo, Rotulo,
                            [Mestre, Prefixo](QObject*) { BuscarSeccionamentoLinha(*Mestre, QLatin1String(Prefixo)); });
}

TKyLayoutRow AbasReferencia(std::deque<QByteArray>& Nomes, TKyZDataSet* Mestre, const char* Margem,
                            std::vector<TKyLayoutRow> Extras)
{
    const auto secc = [&](const char* prefixo, const char* rotulo) {
        return LinhasSeccionamentoLinha(Nomes, Mestre, prefixo, rotulo);
    };
    // The caption points into a string held by Nomes. Adding to the end of a deque leaves
    // references to its elements valid, so captions taken earlier survive later ones.
    const auto titulo = [&](const char* t) { return Nomes.emplace_back(QByteArray(Margem) + t + Margem).constData(); };
    // clang-format off
    return {.Kind = ckTabs, .Name = "tabReferencias", .Rows = {
        {.Kind = ckTab, .Name = "tabKmComercial", .Caption = "Km comercial", .Rows = {
            {.Kind = ckGroup, .Name = "grpKmComercial",
             .Caption = titulo("Seccionamentos de referência comercial ( Determina a km total para o cálculo de receita )"),
             .Rows = JuntarLinhas(secc("SeccRefInicial", "Inicial"), secc("SeccRefFinal", "Final"))}}},
        {.Kind = ckTab, .Name = "tabKmOperacional", .Caption = "Km operacional", .Rows = {
            {.Kind = ckGroup, .Name = "grpKmOperacional", .Caption = titulo("Seccionamentos de referência operacional"),
             .Rows = JuntarLinhas(secc("SeccKmOpInicial", "Inicial"), secc("SeccKmOpFinal", "Final"))}}},
        {.Kind = ckTab, .Name = "tabExtras", .Caption = "Extras para rodoviário", .Rows = std::move(Extras)},
    }};
    // clang-format on
}
