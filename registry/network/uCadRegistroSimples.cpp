/*
 * Serves several small registries from one form class driven by a table of entries. A derived
 * class passes its own class name to the TFCadRegistroSimples constructor, which finds the
 * matching entry and takes the titles and grid look from it; Preparar later uses the same entry to
 * choose the database table and its columns. A further registry of this kind needs an entry, a
 * derived class whose name matches it, and a function that shows it.
 */
#include "uCadRegistroSimples.h"

#include "KyFormUtils.h"

#include <stdexcept>

namespace {

// Looks the entry up by exact, case-sensitive comparison of the class name. The reference returned
// points into the static vector of RegistrosSimples, so it stays valid after the call.
const TRegistroSimples& registroSimples(const char* classe)
{
    for (const TRegistroSimples& r : RegistrosSimples())
        if (qstrcmp(r.Classe, classe) == 0)
            return r;
    // A name without an entry is a programming error, not bad user input, hence logic_error, with
    // the name as its message.
    throw std::logic_error(classe);
}

} // namespace

// The vector is built on the first call and shared from then on. The values are given by position,
// so they must keep the order of the fields in TRegistroSimples. Each lambda states the base
// pointer as its return type, because the functions it wraps return different derived types; the
// form is shown only when the lambda is called.
const std::vector<TRegistroSimples>& RegistrosSimples()
{
    // clang-format off
    static const std::vector<TRegistroSimples> registros = {
        {"TFCadMotivoViagemEspecial", "ExibirCadMotivoViagemEspecial", "Motivos de viagem especial",
         "Cadastro e manuteção de motivos de viagem especial.", "ViagemEspecialMotivo", false, true,
         []() -> TFCadRegistroSimples* { return ExibirCadMotivoViagemEspecial(); }},
        {"TFCadRedeTEF", "ExibirCadRedeTEF", "Rede TEF", "Cadastro e manutenção de Rede TEF.", "RedeTEF", true, false,
         []() -> TFCadRegistroSimples* { return ExibirCadRedeTEF(); }},
        {"TFCadBandeiraTEF", "ExibirCadBandeiraTEF", "Bandeira TEF", "Cadastro e manutenção de Bandeira TEF.",
         "BandeiraTEF", true, false, []() -> TFCadRegistroSimples* { return ExibirCadBandeiraTEF(); }},
        {"TFCadGrupoTEF", "ExibirCadGrupoTEF", "Grupo TEF", "Cadastro e manutenção de Grupo TEF.", "GrupoTEF", true,
         false, []() -> TFCadRegistroSimples* { return ExibirCadGrupoTEF(); }},
        {"TFCadSubGrupoTEF", "ExibirCadSubGrupoTEF", "SubGrupo TEF", "Cadastro e manutenção de SubGrupo TEF.",
         "SubGrupoTEF", true, false, []() -> TFCadRegistroSimples* { return ExibirCadSubGrupoTEF(); }},
    };
    // clang-format on
    return registros;
}

// The entry is looked up in the initialiser list, so an unknown class name throws before the body
// sets any title.
TFCadRegistroSimples::TFCadRegistroSimples(const char* Classe, QWidget* AOwner)
    : TFBaseAssDBGrid(AOwner), FRegistro(registroSimples(Classe))
{
    // Skips the leading T of the class name: "TFCadRedeTEF" gives the object name "FCadRedeTEF".
    setObjectName(QString::fromLatin1(Classe + 1));
    // The titles are decoded as UTF-8 because these texts may hold accented letters, as the
    // subtitles do; the class name above is plain ASCII.
    const QString titulo = QString::fromUtf8(FRegistro.Titulo);
    setWindowTitle(titulo);
    resize(560, 420);
    pagMestre->setTitle(titulo);
    pagMestre->setSubtitle(QString::fromUtf8(FRegistro.SubTitulo));
    if (FRegistro.Listrado)
        Grid->setExOptions(Grid->ExOptions().with(dgZebraColor, true));
}

void TFCadRegistroSimples::FormCreate()
{
    TFBaseAssDBGrid::FormCreate();
    Preparar();
}

void TFCadRegistroSimples::Preparar()
{
    TFBaseAssDBGrid::Preparar();
    // Applies to the columns the user types in. Unlike in the plaza and pole registries, ffHistory
    // is not among the flags.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffRequired;
    dsMestre->setIdField(QStringLiteral("Id"));
    // The entry decides the columns. With a code, the user edits code and description and the key
    // is hidden; without one, the key is shown beside the description.
    if (FRegistro.ComCodigo) {
        dsMestre->Metadata().Describe(
            {.TableName = FRegistro.Tabela},
            {
                {.FieldName = "Id", .Origin = "Id", .DataType = ftInteger, .Flags = ffKey | ffHide},
                {.FieldName = "Codigo",
                 .Origin = "Codigo",
                 .DataType = ftString,
                 .DisplayLabel = "Código",
                 .DisplayWidth = 10,
                 .Flags = editado},
                {.FieldName = "Descricao",
                 .Origin = "Descricao",
                 .DataType = ftString,
                 .DisplayLabel = "Descrição",
                 .DisplayWidth = 58,
                 .Flags = editado},
            });
    } else {
        // The key is the database's: shown, never typed.
        const QByteArray id = QByteArray(FRegistro.Tabela) + ".Id";
        // The named arrays own the text that constData points to, so the qualified names live
        // through the Describe call. A Tabela of "GrupoTEF" would give "GrupoTEF.Descricao".
        const QByteArray descricao = QByteArray(FRegistro.Tabela) + ".Descricao";
        dsMestre->Metadata().Describe({.TableName = FRegistro.Tabela}, {
                                                                           {.FieldName = "Id",
                                                                            .Origin = id.constData(),
                                                                            .DataType = ftInteger,
                                                                            .DisplayLabel = "Id",
                                                                            .DisplayWidth = 6,
                                                                            .Flags = ffKey | ffReadOnly},
                                                                           {.FieldName = "Descricao",
                                                                            .Origin = descricao.constData(),
                                                                            .DataType = ftString,
                                                                            .DisplayLabel = "Descrição",
                                                                            .DisplayWidth = 55,
                                                                            .Flags = editado},
                                                                       });
    }
    // Both branches end here, with the fields already described for the table being opened.
    dsMestre->Open();
}

// The literal must equal the class name in this form's entry; a mismatch compiles, but throws when
// the form is created.
TFCadMotivoViagemEspecial::TFCadMotivoViagemEspecial(QWidget* AOwner)
    : TFCadRegistroSimples("TFCadMotivoViagemEspecial", AOwner)
{
}

TFCadRedeTEF::TFCadRedeTEF(QWidget* AOwner) : TFCadRegistroSimples("TFCadRedeTEF", AOwner) {}

TFCadBandeiraTEF::TFCadBandeiraTEF(QWidget* AOwner) : TFCadRegistroSimples("TFCadBandeiraTEF", AOwner) {}

TFCadGrupoTEF::TFCadGrupoTEF(QWidget* AOwner) : TFCadRegistroSimples("TFCadGrupoTEF", AOwner) {}

TFCadSubGrupoTEF::TFCadSubGrupoTEF(QWidget* AOwner) : TFCadRegistroSimples("TFCadSubGrupoTEF", AOwner) {}

// The template argument selects the form and, through the name its constructor passes on, the
// entry that shapes it. The functions below work in the same way.
TFCadMotivoViagemEspecial* ExibirCadMotivoViagemEspecial()
{
    return ShowForm<TFCadMotivoViagemEspecial>(nullptr);
}

TFCadRedeTEF* ExibirCadRedeTEF()
{
    return ShowForm<TFCadRedeTEF>(nullptr);
}

TFCadBandeiraTEF* ExibirCadBandeiraTEF()
{
    return ShowForm<TFCadBandeiraTEF>(nullptr);
}

TFCadGrupoTEF* ExibirCadGrupoTEF()
{
    return ShowForm<TFCadGrupoTEF>(nullptr);
}

TFCadSubGrupoTEF* ExibirCadSubGrupoTEF()
{
    return ShowForm<TFCadSubGrupoTEF>(nullptr);
}
